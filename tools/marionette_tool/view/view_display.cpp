/*
 * Sets up the display and draws the viewer's 3D picture through the program's shared Device.
 * ViewerScene::Open has to come first, because loading pictures and drawing both need the display
 * it makes; ResizeViewerDisplay later rebuilds the surfaces and the device without reloading
 * textures. Pictures that fail to load become message lines instead of errors. FigureBounds and
 * CharacterWorld give the camera and the bone labels the same placement that Draw uses.
 */
#include "view/view_display.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "graphics/display_objects.h"
#include "graphics/texture_loader.h"
#include "model/model_records.h"
#include "platform/dx7/constants.h"
#include "platform/dx7/device.h"
#include "platform/dx7/surface.h"
#include "platform/gdi/picture.h"
#include "render/character_transforms.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "shell/scene.h"
#include "shell/scene_builders.h"

namespace marionette::tool {
namespace {

// Draw, FigureBounds and CharacterWorld share this origin and angle. Placing the figure
// differently in one of them would put the camera's target or the labels beside the drawn figure.
const D3DVECTOR kOrigin{0, 0, 0};
constexpr float kAngle = 0;  // the figure's front faces +z

// The render states that stay for the run, as the demo sets them.
void SetUpDevice(DisplaySize size) {
  // Direct3D 7 wants the depth buffer attached before the device is created, hence the order.
  // Render states belong to a device, so a resize has to come through here again as well.
  CreateZBuffer(size);
  InitDevice(size);
  InitRenderStates();
  // With these factors a blended pixel adds its colour times its alpha to what is there. They have
  // no effect until blending is enabled, and Draw starts with it off.
  Device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  Device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  Device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
}

// The texture `make` makes, or a line saying why there is none.
template <class Make>
std::shared_ptr<DirectDrawSurface7> TextureOr(std::vector<std::string>& missing, Make make) {
  try {
    return make();
  } catch (const core::Error& error) {
    // A core::Error costs this one texture: the null pointer means untextured, and the caller goes
    // on with the next picture.
    missing.push_back(std::string(error.what()) + ": drawn untextured");
    return nullptr;
  }
}

// A picture from `folder` as a texture `side` texels square (0: its own size).
std::shared_ptr<DirectDrawSurface7> LoadPicture(const std::string& folder, const char* name,
                                                std::int32_t side, std::vector<std::string>& missing) {
  return TextureOr(missing, [&] {
    DDSURFACEDESC2 desc = TextureDescription(0, side, side);
    return MakeImageSurface(folder + "/" + name, desc);
  });
}

}  // namespace

void ViewerScene::Open(HWND window, DisplaySize size) {
  InitDisplay(window, size);
  InitDirect3D();
  SetUpDevice(size);
  BuildGroundSquare(ground_verts_);
  ground_texture_.reset();
}

void ResizeViewerDisplay(DisplaySize size) {
  CreateDisplaySurfaces(size);
  SetUpDevice(size);
}

std::vector<std::string> ViewerScene::LoadPictures(const std::string& folder) {
  std::vector<std::string> missing;
  // Slot 0 is skipped; the body pictures take the slots from 1 on.
  for (std::int16_t slot = 1; slot < std::int16_t{kBodyPictures.size()}; ++slot) {
    BodyTextures[slot] = LoadPicture(folder, kBodyPictures[slot], 0, missing);
  }
  SetPartTextures();
  LoadGround(folder, missing);
  return missing;
}

std::vector<std::string> ViewerScene::UsePictures(const std::array<platform::StdPicture, 3>& body,
                                                  const std::string& ground_folder) {
  std::vector<std::string> missing;
  for (std::int16_t slot = 1; slot < std::int16_t{kBodyPictures.size()}; ++slot) {
    BodyTextures[slot] = TextureOr(missing, [&] {
      DDSURFACEDESC2 desc = TextureDescription(0, 0, 0);
      // Slots count from 1 and the array from 0, so slot 1 takes body[0]. The array's three
      // entries cover slots 1 to 3.
      return MakePictureSurface(body[static_cast<std::size_t>(slot - 1)], desc);
    });
  }
  SetPartTextures();
  LoadGround(ground_folder, missing);
  return missing;
}

void ViewerScene::LoadGround(const std::string& folder, std::vector<std::string>& missing) {
  ground_texture_ = LoadPicture(folder, kGroundPicture, kGroundTextureSize, missing);
}

std::int64_t ViewerScene::Draw(const D3DMATRIX& view, const D3DMATRIX& projection,
                               const Character* character) {
  // Render states last from frame to frame, so blending is switched off here rather than taken to
  // be off.
  Device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  const D3DRECT whole{0, 0, static_cast<std::int32_t>(Viewport.dwWidth),
                      static_cast<std::int32_t>(Viewport.dwHeight)};
  Device->Clear(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202428u, 1.0f, 0);
  Device->SetTransform(D3DTRANSFORMSTATE_VIEW, view);
  Device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, projection);
  D3DMATRIX identity;
  DxRoot().IdentityMatrix(identity);
  // The ground: a strip of four vertices makes two triangles.
  std::int64_t triangles = 2;
  Device->BeginScene();
  try {
    Device->SetTransform(D3DTRANSFORMSTATE_WORLD, identity);
    Device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
    Device->SetTexture(0, ground_texture_);
    Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, ground_verts_.Range(1, 4), 4, 0);
    if (character) {
      const std::int16_t mode = character->render_mode;
      Device->SetRenderState(D3DRENDERSTATE_FILLMODE,
                             mode == 1 || mode == 2 ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
      DrawCharacter(*character, kOrigin, kAngle, skeleton_);
      const ModelRecord& model = character->model;
      // Mode 2 shows no meshes, so its range from 1 to 0 leaves the count at the ground's two.
      // Otherwise each bone's mesh adds a triangle for every three indices.
      for (const std::int16_t number : core::Numbers16(1, mode == 2 ? 0 : model.BoneCount)) {
        triangles += HandOver(model.Meshes[model.Bones[number].MeshIndex]).index_count / 3;
      }
    }
  } catch (...) {
    // A scene begun must be ended even when drawing throws; otherwise the next frame's BeginScene
    // would fail.
    Device->EndScene();
    throw;
  }
  Device->EndScene();
  return triangles;
}

Bounds FigureBounds(const Character& character) {
  const ModelRecord& model = character.model;
  const PlaybackState& state = character.state;
  FigureBox box;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    const MeshHandOver mesh = HandOver(model.Meshes[bone.MeshIndex]);
    // Vertices are stored relative to their bone, so they are moved by the bone's matrix in the
    // current pose first. The bounds therefore change as the animation moves on.
    box.Add(BoneWorldMatrix(bone, state.Pose[number], kOrigin, kAngle), mesh.vertices, mesh.vertex_count);
  }
  return box.Result();
}

D3DMATRIX CharacterWorld() { return SkeletonWorldMatrix(kOrigin, kAngle); }

}  // namespace marionette::tool
