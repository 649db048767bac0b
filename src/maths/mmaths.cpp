/*
 * Composes transforms from elementary matrices, leaving identities and products to the root object
 * behind DxRoot(). Translation, scaling and each rotation step reset the shared ScratchMatrix,
 * fill in a few elements and multiply it onto the input. Calls therefore overwrite each other's
 * scratch contents and must not run at the same time.
 */
#include "maths/mmaths.h"

#include <cmath>

#include "graphics/dx_root.h"

namespace marionette {

D3DMATRIX ScratchMatrix;

void ResetScratchMatrix() { ScratchMatrix = D3DMATRIX{}; }

namespace {

// 3.141592653 / 180, the program's degree factor for matrices (not pi / 180).
constexpr double kDegreesToRadians = 0.017453292516666667;

enum class Axis { X, Y, Z };

// Points are row vectors, so 90 degrees about Z takes (1, 0, 0) to about (0, -1, 0). The identity
// is restored first because the cases below set only four elements.
D3DMATRIX AppendRotation(const D3DMATRIX& m, Axis axis, float degrees) {
  MatIdentity(ScratchMatrix);
  const double radians = double{degrees} * kDegreesToRadians;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  D3DMATRIX& r = ScratchMatrix;
  switch (axis) {
    case Axis::X: r._22 = c; r._23 = -s; r._32 = s; r._33 = c; break;
    case Axis::Y: r._11 = c; r._13 = s; r._31 = -s; r._33 = c; break;
    case Axis::Z: r._11 = c; r._12 = -s; r._21 = s; r._22 = c; break;
  }
  return MatMultiply(ScratchMatrix, m);
}

// An angle that compares equal to zero adds no factor; so does one that is
// not a number, which compares equal to everything here.
bool SkipsRotation(float degrees) { return degrees == 0.0f || std::isnan(degrees); }

}  // namespace

void MatIdentity(D3DMATRIX& m) { DxRoot().IdentityMatrix(m); }

D3DMATRIX MatMultiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX result;
  // The operands are swapped: a builder passing (ScratchMatrix, m) gets m x ScratchMatrix, so the
  // new factor acts after m.
  DxRoot().MatrixMultiply(result, b, a);
  return result;
}

D3DMATRIX MatTranslate(const D3DMATRIX& m, float x, float y, float z) {
  // This wipes ScratchMatrix before m is read, so m must not refer to ScratchMatrix itself.
  MatIdentity(ScratchMatrix);
  ScratchMatrix._41 = x;
  ScratchMatrix._42 = y;
  ScratchMatrix._43 = z;
  return MatMultiply(ScratchMatrix, m);
}

D3DMATRIX MatScale(const D3DMATRIX& m, float x, float y, float z) {
  MatIdentity(ScratchMatrix);
  ScratchMatrix._11 = x;
  ScratchMatrix._22 = y;
  ScratchMatrix._33 = z;
  return MatMultiply(ScratchMatrix, m);
}

D3DMATRIX MatRotate(const D3DMATRIX& m, float ax, float ay, float az) {
  // Working on a copy keeps the input intact between steps. Angles (0, 90, 0) append just the Y
  // factor, and three skipped angles return m unchanged without touching ScratchMatrix.
  D3DMATRIX w = m;
  if (!SkipsRotation(ax)) w = AppendRotation(w, Axis::X, ax);
  if (!SkipsRotation(ay)) w = AppendRotation(w, Axis::Y, ay);
  if (!SkipsRotation(az)) w = AppendRotation(w, Axis::Z, az);
  return w;
}

}  // namespace marionette
