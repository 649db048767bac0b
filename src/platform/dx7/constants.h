/*
 * Defines DirectDraw and Direct3D 7 constants as 32-bit values. The cooperative level,
 * description, capability, pixel format and clear groups are single bits to be joined with |,
 * while the state, primitive, blend and filter groups are numbers that each select one choice.
 * These values cross the platform interface, so they must keep their published numbers.
 */
#pragma once
// The platform's constants the program and the device use, under their
// published names and values.
#include <cstdint>

// Cooperative levels.
constexpr std::uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr std::uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr std::uint32_t DDSCL_NORMAL = 0x8;
// Exclusive mode goes together with full screen: 0x1 | 0x10 gives 0x11.
constexpr std::uint32_t DDSCL_EXCLUSIVE = 0x10;

// Which members of a surface description are valid.
constexpr std::uint32_t DDSD_CAPS = 0x1;
constexpr std::uint32_t DDSD_HEIGHT = 0x2;
constexpr std::uint32_t DDSD_WIDTH = 0x4;
constexpr std::uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
// A texture description giving caps, height, width and pixel format carries 0x1 | 0x2 | 0x4 |
// 0x1000 = 0x1007.
constexpr std::uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr std::uint32_t DDSD_TEXTURESTAGE = 0x100000;

// Surface capabilities.
constexpr std::uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr std::uint32_t DDSCAPS_FLIP = 0x10;
constexpr std::uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr std::uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr std::uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr std::uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr std::uint32_t DDSCAPS_3DDEVICE = 0x2000;
constexpr std::uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr std::uint32_t DDSCAPS_ZBUFFER = 0x20000;
// This bit belongs in the second capability word. In the first, the same 0x10 means DDSCAPS_FLIP,
// and the compiler cannot tell them apart.
constexpr std::uint32_t DDSCAPS2_TEXTUREMANAGE = 0x10;

// Pixel format flags.
constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr std::uint32_t DDPF_FOURCC = 0x4;
constexpr std::uint32_t DDPF_RGB = 0x40;
constexpr std::uint32_t DDPF_ZBUFFER = 0x400;

constexpr std::uint32_t DDFLIP_WAIT = 0x1;

// Device states.
enum D3DRENDERSTATETYPE : std::uint32_t {
  // The numbering has gaps, so an added state needs its published number, not the next free one.
  D3DRENDERSTATE_ZENABLE = 7,
  D3DRENDERSTATE_FILLMODE = 8,
  D3DRENDERSTATE_SHADEMODE = 9,
  D3DRENDERSTATE_ZWRITEENABLE = 14,
  D3DRENDERSTATE_SRCBLEND = 19,
  D3DRENDERSTATE_DESTBLEND = 20,
  D3DRENDERSTATE_CULLMODE = 22,
  D3DRENDERSTATE_ALPHABLENDENABLE = 27,
  D3DRENDERSTATE_LIGHTING = 137,
  D3DRENDERSTATE_AMBIENT = 139,
};

enum D3DTEXTURESTAGESTATETYPE : std::uint32_t {
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
};

enum D3DTRANSFORMSTATETYPE : std::uint32_t {
  // Vertices pass through world, view and projection in this order.
  D3DTRANSFORMSTATE_WORLD = 1,
  D3DTRANSFORMSTATE_VIEW = 2,
  D3DTRANSFORMSTATE_PROJECTION = 3,
};

enum D3DPRIMITIVETYPE : std::uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  // Six vertices make two triangles as a list but four as a strip; the four of BuildOverlayQuad
  // make two as a strip.
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// Depth testing starts at 0 for off, whereas the fill, shade, cull, blend and filter choices below
// start at 1, so zero is none of them.
constexpr std::uint32_t D3DZB_FALSE = 0, D3DZB_TRUE = 1;
constexpr std::uint32_t D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3;
constexpr std::uint32_t D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2;
// The name gives the winding that is dropped: D3DCULL_CCW discards counterclockwise triangles.
constexpr std::uint32_t D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3;
constexpr std::uint32_t D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCALPHA = 5;
constexpr std::uint32_t D3DTFG_POINT = 1, D3DTFG_LINEAR = 2;
constexpr std::uint32_t D3DTFN_POINT = 1, D3DTFN_LINEAR = 2;

constexpr std::uint32_t D3DCLEAR_TARGET = 0x1;
// Clearing colour and depth in one call takes 0x1 | 0x2 = 0x3.
constexpr std::uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr std::uint32_t D3DCLEAR_STENCIL = 0x4;

constexpr std::uint32_t D3DDP_WAIT = 0x1;
