#pragma once
// Geometry and colour records of the platform, under their published names
// and with their documented sizes.
#include <cstdint>

using D3DCOLOR = std::uint32_t;  // packed ARGB: alpha in bits 31..24, blue in 7..0
using D3DVALUE = float;

struct D3DVECTOR {
  D3DVALUE x = 0, y = 0, z = 0;
};

// Sixteen floats stored row by row; points are row vectors (x, y, z, 1) times
// the matrix, so a translation sits in row 4.
struct D3DMATRIX {
  D3DVALUE _11 = 0, _12 = 0, _13 = 0, _14 = 0;
  D3DVALUE _21 = 0, _22 = 0, _23 = 0, _24 = 0;
  D3DVALUE _31 = 0, _32 = 0, _33 = 0, _34 = 0;
  D3DVALUE _41 = 0, _42 = 0, _43 = 0, _44 = 0;

  // Element (row, column), both counted from 1.
  D3DVALUE& At(int row, int column) { return (&_11)[4 * (row - 1) + (column - 1)]; }
  D3DVALUE At(int row, int column) const { return (&_11)[4 * (row - 1) + (column - 1)]; }
};

// A lit vertex in model or world space (format D3DFVF_LVERTEX).
struct D3DLVERTEX {
  D3DVALUE x = 0, y = 0, z = 0;
  std::uint32_t dwReserved = 0;
  D3DCOLOR color = 0;
  D3DCOLOR specular = 0;
  D3DVALUE tu = 0, tv = 0;
};

// A transformed vertex in screen space (format D3DFVF_TLVERTEX).
struct D3DTLVERTEX {
  D3DVALUE sx = 0, sy = 0, sz = 0;
  D3DVALUE rhw = 0;
  D3DCOLOR color = 0;
  D3DCOLOR specular = 0;
  D3DVALUE tu = 0, tv = 0;
};

struct D3DCOLORVALUE {
  D3DVALUE r = 0, g = 0, b = 0, a = 0;
};

static_assert(sizeof(D3DVECTOR) == 12);
static_assert(sizeof(D3DMATRIX) == 64);
static_assert(sizeof(D3DLVERTEX) == 32);
static_assert(sizeof(D3DTLVERTEX) == 32);
static_assert(sizeof(D3DCOLORVALUE) == 16);

constexpr std::uint32_t D3DFVF_TLVERTEX = 0x1C4;
constexpr std::uint32_t D3DFVF_LVERTEX = 0x1E2;
