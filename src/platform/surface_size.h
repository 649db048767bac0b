#pragma once
// The largest side of a surface, in pixels. The surfaces refuse larger sizes,
// and the picture loader refuses larger pictures before decoding them.
namespace platform {

constexpr int kMaxSurfaceSide = 4096;

}  // namespace platform
