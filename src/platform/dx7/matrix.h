#pragma once
// The identity and the 4 x 4 product: the root object's, the device's and
// make-assets' matrices all come from here.
#include "platform/dx7/records.h"

namespace platform {

// `m` made the identity where it stands: copying a fresh identity into it
// would load the diagonal just stored, which the processor makes wait.
inline void SetIdentity(D3DMATRIX& m) {
  m = D3DMATRIX{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
}

inline D3DMATRIX IdentityMatrix() {
  D3DMATRIX m;
  SetIdentity(m);
  return m;
}

// a x b in 32-bit floats, each element summed from the first term to the fourth.
inline D3DMATRIX MatrixProduct(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX p;
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 4; ++column) {
      p.At(row, column) = a.At(row, 1) * b.At(1, column) + a.At(row, 2) * b.At(2, column) +
                          a.At(row, 3) * b.At(3, column) + a.At(row, 4) * b.At(4, column);
    }
  }
  return p;
}

}  // namespace platform
