// The import's pictures go through the program's picture reader: a picture
// that cannot be found or read is one warning naming it, and its parts come
// out untextured; a picture extension's picture or fallback is shown; only
// the pictures the parts show are decoded.
#include <SDL.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <functional>

#include "gltf_fixture.h"
#include "picture_files.h"
#include "platform/gdi/png.h"
#include "run_tool.h"
#include "shell/scene.h"
#include "temp_folder.h"

namespace marionette::testing {
namespace {

using platform::Rgba8;

// White is what an untextured box shows, since Box colours its vertices white by default.
constexpr Rgba8 kRed{200, 40, 40, 255}, kBlue{40, 40, 200, 255}, kWhite{255, 255, 255, 255};

std::vector<unsigned char> FlatPng(Rgba8 colour) {
  return platform::EncodePng(platform::Bitmap{8, 8, std::vector<Rgba8>(64, colour)});
}

// Lossless, so that the colour comes back exactly and can be compared without a tolerance. The
// stride of 32 is 8 pixels of 4 bytes.
std::vector<unsigned char> FlatWebP(Rgba8 colour) {
  const std::vector<Rgba8> pixels(64, colour);
  std::uint8_t* encoded = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(reinterpret_cast<const std::uint8_t*>(pixels.data()), 8, 8, 32, &encoded);
  std::vector<unsigned char> bytes(encoded, encoded + size);
  // libwebp allocated this buffer, so it is released with libwebp's own function, after the copy.
  WebPFree(encoded);
  return bytes;
}

// The texture shows its own source, and `extension` names another image.
void Extend(GltfFixture& f, int texture, const std::string& extension, int image) {
  // The extension is listed as used but not as required, which lets a reader that doesn't know it
  // fall back to the texture's source.
  f.Model().textures[texture].extensions[extension] = tinygltf::Value(tinygltf::Value::Object{{"source", tinygltf::Value(image)}});
  f.Model().extensionsUsed.push_back(extension);
}

// Call it right after adding a picture, before another one follows.
int LastImage(GltfFixture& f) { return static_cast<int>(f.Model().images.size()) - 1; }

// `texture` adds whatever pictures the case needs to the fixture and returns the texture the box
// is to show, which need not be the last one added.
struct PictureCase {
  const char* name;
  std::function<int(GltfFixture&)> texture;  // the box's
  std::string warning;                       // after the file's name; empty: none
  Rgba8 shown;                               // in the box's body picture
};

class ImportedPicture : public ::testing::TestWithParam<PictureCase> {};

// Runs the whole tool on a one-box figure, then checks its error output and one texel of the body
// picture it wrote. A bad picture is no failure: the status has to be 0 in the warning cases too.
TEST_P(ImportedPicture, IsShownOrWarnedOf) {
  GltfFixture fixture;
  const int texture = GetParam().texture(fixture);
  fixture.Box(fixture.Node("box", -1), "box", {0, 0, 0}, glm::dvec3(0.5), texture);  // 1 m: no size warning
  const TempFolder folder;
  fixture.Write(folder / "figure.glb");
  const ToolRun run = RunTool(MARIONETTE_TOOL, {"import", folder / "figure.glb", "--out", folder / "out"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string warning = GetParam().warning;
  // Compares the entire output, so an additional warning fails the test as surely as a missing
  // one. That is how the cases with an unused unreadable picture show that it was left alone.
  EXPECT_EQ(run.errors, warning.empty() ? "" : "marionette-tool: warning: " + (folder / "figure.glb") + ": " + warning + "\n");
  SDL_Surface* picture = SDL_LoadBMP((folder / "out/" + kBodyPictures[kPartTextureSlots[1]]).c_str());
  ASSERT_NE(picture, nullptr);
  // Fixes the layout at three bytes in the order red, green, blue, whatever layout the BMP was
  // loaded with.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
  // Row 128, column 128. Rows are stepped by the pitch because SDL may pad them.
  const auto* texel = static_cast<const unsigned char*>(rgb->pixels) + 128 * rgb->pitch + 128 * 3;  // in the first cell
  const Rgba8 shown = GetParam().shown;
  EXPECT_EQ((std::array<int, 3>{texel[0], texel[1], texel[2]}), (std::array<int, 3>{shown.r, shown.g, shown.b}));
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(picture);
}

const std::string kUntextured = "; its parts come out untextured";

// Each case expects either its picture's colour and no warning, or one warning and white. The
// warnings count images and textures from 0, in the order the case adds them.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ImportedPicture,
    ::testing::Values(
        PictureCase{"png", [](GltfFixture& f) { return f.EncodedImage(FlatPng(kRed), "image/png"); }, "", kRed},
        // Decoded at its own size, not inflated to 1 GiB.
        PictureCase{"png_whose_data_inflates_to_1_gib",
                    [](GltfFixture& f) {
                      return f.EncodedImage(platform::testing::Png(16, 16, [](int, int) { return kRed; }, {.surplus_mib = 1024}),
                                            "image/png");
                    },
                    "", kRed},
        PictureCase{"jpeg_whose_first_frame_asks_for_2_gib",
                    [](GltfFixture& f) { return f.EncodedImage(platform::testing::JpegOfTwoFrames(), "image/jpeg"); },
                    "image 0: picture of 46336 x 46336 pixels is larger than 4096 on a side" + kUntextured, kWhite},
        PictureCase{"png_with_a_broken_checksum",
                    [](GltfFixture& f) {
                      std::vector<unsigned char> png = FlatPng(kRed);
                      // The first byte of the header chunk's checksum: 8 bytes of signature, 4 of
                      // length, 4 of type and 13 of data come before it. Flipping all its bits is
                      // sure to change it, and the data stays intact.
                      png[29] ^= 0xFF;
                      return f.EncodedImage(png, "image/png");
                    },
                    "image 0: cannot be decoded: a chunk's checksum does not match its data" + kUntextured, kWhite},
        PictureCase{"gif", [](GltfFixture& f) { return f.EncodedImage({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "image/gif"); },
                    "image 0: not a BMP, JPEG, PNG or WebP picture (it is a GIF picture)" + kUntextured, kWhite},
        PictureCase{"missing_file", [](GltfFixture& f) { return f.ExternalImage("missing.png"); },
                    "image 0 \"missing.png\": its file cannot be found" + kUntextured, kWhite},
        PictureCase{"webp_with_a_png_fallback",
                    [](GltfFixture& f) {
                      const int texture = f.EncodedImage(FlatPng(kRed), "image/png");
                      // Only the image is wanted here; the texture that comes with it goes unused.
                      // The two colours differ so that blue proves the extension won over the
                      // fallback.
                      f.EncodedImage(FlatWebP(kBlue), "image/webp");
                      Extend(f, texture, "EXT_texture_webp", LastImage(f));
                      return texture;
                    },
                    "", kBlue},
        PictureCase{"webp_alone",
                    [](GltfFixture& f) {
                      const int texture = f.EncodedImage(FlatWebP(kBlue), "image/webp");
                      Extend(f, texture, "EXT_texture_webp", LastImage(f));
                      // -1 is tinygltf's value for no source, so the picture is reachable through
                      // the extension alone.
                      f.Model().textures[texture].source = -1;
                      return texture;
                    },
                    "", kBlue},
        // A picture extension the import does not read: its fallback is shown,
        // and its own picture is never decoded.
        PictureCase{"dds_with_a_png_fallback",
                    [](GltfFixture& f) {
                      const int texture = f.EncodedImage(FlatPng(kRed), "image/png");
                      // Eight bytes that hold no complete picture: an attempt to decode them would
                      // show up as a warning, and this case expects none.
                      f.EncodedImage({'D', 'D', 'S', ' ', 124, 0, 0, 0}, "image/vnd-ms.dds");
                      Extend(f, texture, "MSFT_texture_dds", LastImage(f));
                      return texture;
                    },
                    "", kRed},
        PictureCase{"basisu_without_a_fallback",
                    [](GltfFixture& f) {
                      const int texture = f.EncodedImage({0xAB, 'K', 'T', 'X', ' ', '2', '0'}, "image/ktx2");
                      Extend(f, texture, "KHR_texture_basisu", LastImage(f));
                      // With the source gone, only a picture the import can't read is left, so the
                      // warning names the texture rather than an image.
                      f.Model().textures[texture].source = -1;
                      return texture;
                    },
                    "texture 0 shows no picture (only a KHR_texture_basisu picture, which the import does not read)" +
                        kUntextured,
                    kWhite},
        PictureCase{"broken_picture_no_part_shows",
                    [](GltfFixture& f) {
                      // Becomes image 0 and is shown by no part, as the box gets the texture
                      // returned next. Any warning about it would mean that it had been decoded.
                      f.EncodedImage({'n', 'o', 'n', 'e'}, "image/png");
                      return f.EncodedImage(FlatPng(kRed), "image/png");
                    },
                    "", kRed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette::testing
