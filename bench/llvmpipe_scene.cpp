/*
 * Draws the benchmark scene with fixed-function OpenGL into a 16-bit buffer in memory. The
 * constructor makes the context current, sets the states that stay the same, multiplies the
 * matrices and uploads the textures, so that a timed frame pays for none of this. Draw then
 * clears, draws ground, body parts, skeleton and title as the render mode asks, and waits for the
 * result. The drawing steps share GL's current state, so their order matters: the ground sets the
 * projection that parts and skeleton use.
 */
#include "llvmpipe_scene.h"

#include <GL/gl.h>

#include "core/errors.h"
#include "platform/dx7/matrix.h"
#include "platform/dx7/surface.h"

namespace marionette {
namespace {

// From the device's clip space to GL's, for row vectors: depth from 0..w to
// -w..w, and the picture moved half a pixel right and down, so that the
// device's pixel centres (at integers) land on GL's (at half-integers).
D3DMATRIX DeviceClipToGl(float width, float height) {
  // Depth becomes 2z - w, which takes 0 to -w and w to w. GL's range of -1 to 1 spans the width,
  // so at 640 pixels one pixel is 2/640 and the shift of 1/640 is half a pixel. The y shift is
  // negative because GL's y points up.
  D3DMATRIX m;
  m._11 = 1, m._41 = 1 / width;
  m._22 = 1, m._42 = -1 / height;
  m._33 = 2, m._43 = -1;
  m._44 = 1;
  return m;
}

// From screen pixels (y down, depth 0..1) to GL's clip space.
D3DMATRIX ScreenToGl(float width, float height) {
  // At 640 x 480, pixel (0, 0) lands on x = 1/640 - 1 and y = 1 - 1/480, the centre of the top
  // left pixel, and x = 639 lands on 639/640, the centre of the last column.
  D3DMATRIX m;
  m._11 = 2 / width, m._41 = 1 / width - 1;
  m._22 = -2 / height, m._42 = 1 - 1 / height;
  m._33 = 2, m._43 = -1;
  m._44 = 1;
  return m;
}

// Position, colour (bytes B, G, R, A as a D3DCOLOR lies in memory) and
// texture coordinates of both vertex records, which share their layout.
template <class Vertex>
void PointArraysAt(const Vertex* vertices) {
  // GL keeps these pointers and reads the vertices at the draw call, so the array must live until
  // then. Three floats are read as the position, and GL takes w as 1.
  constexpr GLsizei stride = sizeof(Vertex);
  glVertexPointer(3, GL_FLOAT, stride, vertices);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, &vertices->color);
  glTexCoordPointer(2, GL_FLOAT, stride, &vertices->tu);
}

void CheckGl(const char* operation) {
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    throw core::PlatformError(operation, "OpenGL error " + std::to_string(error));
  }
}

void UseFirstVertexForFlatShading() {
  using ProvokingVertex = void (*)(GLenum);
  // GL by default takes a flat triangle's colour from its last vertex, so the convention has to be
  // switched. The function is looked up at run time and may be missing.
  const auto provoking_vertex = reinterpret_cast<ProvokingVertex>(OSMesaGetProcAddress("glProvokingVertex"));
  if (provoking_vertex == nullptr) throw core::PlatformError("glProvokingVertex", "not offered");
  provoking_vertex(GL_FIRST_VERTEX_CONVENTION);
}

void SetFixedStates(int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);  // the device culls what is counter-clockwise as seen
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glShadeModel(GL_FLAT);
  UseFirstVertexForFlatShading();
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Additive blending: black texels add nothing and leave the picture beneath as it was.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace

// The scene is kept by reference and must outlive this object. With row vectors a product applies
// its left matrix first, so projection_ goes through the device's clip space and then to GL's.
LlvmpipeScene::LlvmpipeScene(const SceneFrame& scene)
    : scene_(scene),
      context_(OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr)),
      colour_(static_cast<std::size_t>(scene.width) * scene.height),
      projection_(platform::MatrixProduct(scene.projection,
                                          DeviceClipToGl(float(scene.width), float(scene.height)))),
      screen_projection_(ScreenToGl(float(scene.width), float(scene.height))),
      skeleton_model_view_(platform::MatrixProduct(scene.skeleton_world, scene.view)) {
  if (context_ == nullptr) throw core::PlatformError("OSMesaCreateContextExt", "no RGB565 context");
  if (!OSMesaMakeCurrent(context_, colour_.data(), GL_UNSIGNED_SHORT_5_6_5, scene.width, scene.height)) {
    // The destructor does not run when the constructor throws, so the context is released here.
    OSMesaDestroyContext(context_);
    throw core::PlatformError("OSMesaMakeCurrent", "refused the RGB565 buffer");
  }
  // Puts row 0 of the buffer at the top of the picture, the order that Picture() hands out.
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  SetFixedStates(scene.width, scene.height);
  for (const ScenePart& part : scene.parts) {
    part_model_views_.push_back(platform::MatrixProduct(part.world, scene.view));
    UploadTexture(part.texture);
  }
  UploadTexture(scene.ground_texture);
  UploadTexture(scene.title_texture);
  CheckGl("LlvmpipeScene set-up");
}

LlvmpipeScene::~LlvmpipeScene() { OSMesaDestroyContext(context_); }

// The view borrows colour_: it is valid while this object lives, and the next Draw changes what it
// shows.
platform::PixelView LlvmpipeScene::Picture() const {
  return {colour_.data(), scene_.width, scene_.height, scene_.width, platform::PixelFormat::Rgb565};
}

std::string LlvmpipeScene::Renderer() const {
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

// Each surface once, as RGB565 texels, bilinear and wrapped like the device's stage 0.
void LlvmpipeScene::UploadTexture(const std::shared_ptr<DirectDrawSurface7>& surface) {
  if (surface == nullptr) return;
  // Parts may share a surface, so one already uploaded is skipped. The address is the key that
  // BindTexture looks up later.
  for (const auto& [known, name] : textures_) {
    if (known == surface.get()) return;
  }
  const platform::PixelView texels = surface->Pixels();
  if (texels.format != platform::PixelFormat::Rgb565) {
    throw core::PlatformError("LlvmpipeScene", "only RGB565 textures are carried over");
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Texels take two bytes and the pitch is counted in texels. With GL's default alignment of 4,
  // rows of 5 texels would be read 12 bytes apart instead of 10.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, texels.pitch);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, texels.width, texels.height, 0, GL_RGB,
               GL_UNSIGNED_SHORT_5_6_5, texels.pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.emplace_back(surface.get(), name);
}

void LlvmpipeScene::BindTexture(const std::shared_ptr<DirectDrawSurface7>& surface) const {
  for (const auto& [known, name] : textures_) {
    if (known == surface.get()) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, name);
      return;
    }
  }
  glDisable(GL_TEXTURE_2D);  // an empty slot draws the vertex colour alone
}

void LlvmpipeScene::DrawGround() const {
  glMatrixMode(GL_PROJECTION);
  // The matrix goes in without transposing: row vectors stored by rows have the same memory layout
  // as GL's column vectors stored by columns.
  glLoadMatrixf(&projection_._11);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&scene_.view._11);  // the ground's world matrix is the identity
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  BindTexture(scene_.ground_texture);
  PointArraysAt(scene_.ground.data());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void LlvmpipeScene::DrawBodyParts() const {
  for (std::size_t i = 0; i < scene_.parts.size(); ++i) {
    const ScenePart& part = scene_.parts[i];
    // Replaces the model-view matrix alone, relying on DrawGround having left GL_MODELVIEW
    // selected.
    glLoadMatrixf(&part_model_views_[i]._11);
    BindTexture(part.texture);
    PointArraysAt(part.vertices);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(part.vertex_count - 1), part.index_count,
                        GL_UNSIGNED_SHORT, part.indices);
  }
}

// Like the device's lines, they keep the texture bound last.
void LlvmpipeScene::DrawSkeleton() const {
  // In render mode 2 no parts are drawn, so the texture bound last is the ground's.
  glLoadMatrixf(&skeleton_model_view_._11);
  PointArraysAt(scene_.skeleton_lines.data());
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(scene_.skeleton_lines.size()));
}

void LlvmpipeScene::DrawTitle() const {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&screen_projection_._11);
  glMatrixMode(GL_MODELVIEW);
  // The title's vertices are already in screen pixels, so the projection does the whole
  // conversion.
  glLoadIdentity();
  glEnable(GL_BLEND);
  BindTexture(scene_.title_texture);
  PointArraysAt(scene_.title.data());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisable(GL_BLEND);
}

void LlvmpipeScene::Draw(const SceneWorkload& workload) {
  glDisable(GL_BLEND);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (workload.draws_scene) {
    DrawGround();
    // Mode 0 draws filled parts, mode 1 wireframe parts with the skeleton over them, and mode 2
    // the skeleton alone.
    glPolygonMode(GL_FRONT_AND_BACK, workload.render_mode == 0 ? GL_FILL : GL_LINE);
    if (workload.render_mode != 2) DrawBodyParts();
    if (workload.render_mode != 0) DrawSkeleton();
    DrawTitle();
  }
  // GL may return before it has drawn anything, so without this wait the timing would miss work,
  // even for a workload that just clears.
  glFinish();
}

}  // namespace marionette
