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

// ---- display and device records ---------------------------------------------

struct RECT {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct D3DRECT {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct D3DVIEWPORT7 {
  std::uint32_t dwX = 0, dwY = 0, dwWidth = 0, dwHeight = 0;
  D3DVALUE dvMinZ = 0, dvMaxZ = 0;
};

// A pixel format: the meaning of the five words after dwFourCC depends on
// dwFlags (RGB masks, or depth bits and mask), as their names say.
struct DDPIXELFORMAT {
  std::uint32_t dwSize = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwFourCC = 0;
  union {
    std::uint32_t dwRGBBitCount = 0;
    std::uint32_t dwZBufferBitDepth;
  };
  union {
    std::uint32_t dwRBitMask = 0;
    std::uint32_t dwStencilBitDepth;
  };
  union {
    std::uint32_t dwGBitMask = 0;
    std::uint32_t dwZBitMask;
  };
  union {
    std::uint32_t dwBBitMask = 0;
    std::uint32_t dwStencilBitMask;
  };
  std::uint32_t dwRGBAlphaBitMask = 0;
};

struct DDSCAPS2 {
  std::uint32_t dwCaps = 0, dwCaps2 = 0, dwCaps3 = 0, dwCaps4 = 0;
};

struct DDCOLORKEY {
  std::uint32_t dwColorSpaceLowValue = 0, dwColorSpaceHighValue = 0;
};

// A surface description; lpSurface is a 32-bit word, as the automation
// binding has it, and never used.
struct DDSURFACEDESC2 {
  std::uint32_t dwSize = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwHeight = 0;
  std::uint32_t dwWidth = 0;
  std::int32_t lPitch = 0;
  std::uint32_t dwBackBufferCount = 0;
  std::uint32_t dwRefreshRate = 0;
  std::uint32_t dwAlphaBitDepth = 0;
  std::uint32_t dwReserved = 0;
  std::uint32_t lpSurface = 0;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
  std::uint32_t dwTextureStage = 0;
};

static_assert(sizeof(RECT) == 16);
static_assert(sizeof(D3DRECT) == 16);
static_assert(sizeof(D3DVIEWPORT7) == 24);
static_assert(sizeof(DDPIXELFORMAT) == 32);
static_assert(sizeof(DDSCAPS2) == 16);
static_assert(sizeof(DDSURFACEDESC2) == 124);
