#pragma once
// The scene's fixed values, named once: the files it is made of, the slot and
// animation of its character, the frame unit, the ground, the title and the
// camera. The frame loop, the benchmarks and the tools all read them here.
#include <array>
#include <cstdint>

namespace marionette {

// The six files the program reads from its folder.
inline constexpr const char* kCharacterFile = "heros.ani";
inline constexpr const char* kHeadPicture = "tete2.bmp";
inline constexpr const char* kSkinPicture = "peau.bmp";
inline constexpr const char* kFootPicture = "pied.bmp";
inline constexpr const char* kGroundPicture = "texture.jpg";
inline constexpr const char* kTitlePicture = "title4.jpg";
inline constexpr std::array<const char*, 6> kProgramFiles = {
    kCharacterFile, kHeadPicture, kSkinPicture, kFootPicture, kGroundPicture, kTitlePicture};

// The body pictures by texture slot (slot 0: none), and the texture slot of
// each bone number's part, 0 to 20 (0: drawn without a texture).
inline constexpr std::array<const char*, 4> kBodyPictures = {nullptr, kHeadPicture, kSkinPicture,
                                                             kFootPicture};
inline constexpr std::array<std::int16_t, 21> kPartTextureSlots = {0, 2, 1, 2, 2, 2, 2, 3, 3, 2, 2,
                                                                   2, 2, 0, 0, 0, 0, 0, 0, 0, 0};

// The character's model slot, which is also its playback slot.
inline constexpr std::int16_t kCharacterSlot = 1;
// The animation the program plays, from time 0.
inline constexpr std::int16_t kPlayedAnimation = 2;
// The meshes whose texture coordinates are folded onto two halves of a picture.
inline constexpr std::array<std::int16_t, 2> kSplitMeshes = {1, 2};

// One animation frame lasts this long at the frame loop's step.
inline constexpr double kMillisecondsPerAnimationFrame = 40;
// The drawing turns the character by its heading less this many radians.
inline constexpr double kHeadingOffset = 1.56;

// The ground square spans -500 to 500 on x and z; its picture is stretched
// to 256 x 256 texels.
inline constexpr double kGroundHalfSize = 500;
inline constexpr std::int32_t kGroundTextureSize = 256;

// The title's rectangle, as fractions of the viewport.
inline constexpr double kTitleLeft = 0, kTitleTop = 0.8, kTitleRight = 0.3, kTitleBottom = 1;

// The camera stands at this eye and looks at the point one unit ahead of the
// character, at the eye's height.
inline constexpr double kEyeX = 100, kEyeY = 20, kEyeZ = 100;

}  // namespace marionette
