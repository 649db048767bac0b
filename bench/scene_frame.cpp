/*
 * Runs the program offscreen up to a chosen frame, then copies its camera, textures, geometry and
 * bone matrices out of the program's globals into one SceneFrame. PrepareScene has to come first,
 * as it starts the program whose state the helpers read. AtViewerSize then reframes a copy of that
 * scene for another picture size, and RemakeDevice replaces the global device and gives it the
 * scene's camera.
 */
#include "scene_frame.h"

#include <cmath>
#include <stdexcept>

#include "offscreen_program.h"
#include "anim/update_animation.h"
#include "core/checked.h"
#include "core/numbers.h"
#include "graphics/device_setup.h"
#include "model/playback_state.h"
#include "platform/dx7/device.h"
#include "render/character_transforms.h"
#include "render/draw_character.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"
#include "shell/game.h"
#include "shell/scene.h"
#include "shell/scene_builders.h"
#include "view/orbit_camera.h"
#include "view/view_display.h"

namespace marionette {
namespace {

// The frame loop's ground square, corner by corner in strip order.
std::array<D3DLVERTEX, 4> GroundSquare() {
  // The corners are read from entries 1 to 4; entry 0 is not part of the square.
  core::IndexedList<D3DLVERTEX> square(0, 5);
  BuildGroundSquare(square);
  return {square[1], square[2], square[3], square[4]};
}

std::array<D3DTLVERTEX, 4> TitleQuad() {
  core::IndexedList<D3DTLVERTEX> quad(0, 5);
  BuildTitleQuad(quad);
  return {quad[1], quad[2], quad[3], quad[4]};
}

// What the character drawing hands the device for each bone.
std::vector<ScenePart> BodyParts(const D3DVECTOR& position, float angle) {
  const ModelRecord& model = Models[kCharacterSlot];
  const PlaybackState& state = PlayStates[kCharacterSlot];
  std::vector<ScenePart> parts;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const SkeletonBone& bone = model.Bones[number];
    const MeshHandOver whole = HandOver(model.Meshes[bone.MeshIndex]);
    // The part shares ownership of its texture but only borrows the vertex and index ranges, so
    // these must outlive the scene.
    parts.push_back({BoneWorldMatrix(bone, state.Pose[number], position, angle),
                     BodyTextures[PartTexture[number]], whole.vertices, whole.vertex_count,
                     whole.indices, whole.index_count});
  }
  return parts;
}

std::vector<D3DLVERTEX> DemoSkeletonLines() {
  BuildSkeletonLines();
  // Two vertices per line, multiplied in 64 bits: 16383 lines give 32766, which fits, while 16384
  // give 32768 and raise Overflow.
  const std::int16_t vertex_count = core::ToInt16(2 * std::int64_t{SkeletonLineCount});
  // Line vertices start at entry 2, so three lines take entries 2 to 7.
  const D3DLVERTEX* first = SkeletonLines.Range(2, vertex_count);
  return {first, first + vertex_count};
}

}  // namespace

SceneFrame PrepareScene(const std::string& folder, int frame) {
  if (frame < 2) throw std::invalid_argument("the frame must be 2 or later (frame 1 has no camera)");
  StartProgramOffscreen(folder);
  for (int earlier = 1; earlier < frame; ++earlier) RunFrame();
  // For frame 40 the loop has run 39 frames; this adds the 40th animation step without drawing, so
  // the poses read below belong to frame 40.
  UpdateAnimation(kCharacterSlot, kCharacterSlot, AnimationStep());

  SceneFrame scene;
  scene.frame = frame;
  // The device still holds the camera matrices of the last frame run.
  Device->GetTransform(D3DTRANSFORMSTATE_VIEW, scene.view);
  Device->GetTransform(D3DTRANSFORMSTATE_PROJECTION, scene.projection);
  scene.position = CharacterPosition();
  scene.angle = CharacterAngle();
  scene.ground = GroundSquare();
  scene.title = TitleQuad();
  scene.ground_texture = LoadGroundTexture();
  scene.title_texture = LoadTitleTexture();
  scene.parts = BodyParts(scene.position, scene.angle);
  scene.skeleton_world = SkeletonWorldMatrix(scene.position, scene.angle);
  scene.skeleton_lines = DemoSkeletonLines();
  return scene;
}

}  // namespace marionette

namespace marionette {

SceneFrame AtViewerSize(const SceneFrame& demo, DisplaySize size) {
  SceneFrame scene = demo;
  scene.width = size.width;
  scene.height = size.height;
  tool::FigureBox box;
  for (const ScenePart& part : scene.parts) box.Add(part.world, part.vertices, part.vertex_count);
  // The cast keeps the aspect ratio fractional: 1920 / 1080 gives 1.78, not 1.
  tool::OrbitCamera camera = tool::StartingCamera(box.Result(), double(size.width) / size.height);
  // The root bone's +z, the figure's front, as the world sees it.
  const D3DMATRIX& root = scene.parts.at(0).world;
  // A front along world +z gives yaw 0, one along +x a quarter turn.
  camera.yaw = std::atan2(double{root._31}, double{root._33});
  scene.view = tool::ViewMatrixOf(camera);
  scene.projection = tool::ProjectionFor(size.width, size.height);
  RemakeDevice(scene);
  // Built again only after the display is remade, because its corners are in screen space.
  scene.title = TitleQuad();
  return scene;
}

void RemakeDevice(const SceneFrame& scene) {
  // Resizing comes first, so that both matrices reach the new device.
  tool::ResizeViewerDisplay({scene.width, scene.height});
  Device->SetTransform(D3DTRANSFORMSTATE_VIEW, scene.view);
  Device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, scene.projection);
}

}  // namespace marionette
