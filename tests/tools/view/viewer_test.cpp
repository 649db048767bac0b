// The viewer on the offscreen window: files that fail, missing pictures,
// glTF figures, resizing, the keys and the timeline, through its handlers.
#include "view/viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "check_command.h"
#include "core/errors.h"
#include "gltf_fixture.h"
#include "graphics/display_objects.h"
#include "import_command.h"
#include "model/model_writer.h"
#include "platform/dx7/surface.h"
#include "platform/window/offscreen_window.h"
#include "platform/window/virtual_keys.h"
#include "render/render_settings.h"
#include "shell/scene.h"
#include "shell/start_run.h"
#include "view/overlay.h"
#include "view/view_command.h"

namespace marionette::tool {
namespace {

namespace fs = std::filesystem;

// Each viewer test opens a Viewer on an offscreen window, sends it keys, mouse events, sizes and
// files, and reads back its messages, playback, camera and surfaces. The surfaces and body
// textures are globals (Primary, BackBuffer, BodyTextures), so the fixture resets the program
// state before a test and releases the display objects after it. Expected words and positions
// mostly come from the functions behind the viewer, such as FileProblems, ImportFile and
// TimelineArea, so the tests hold the viewer to them and not to fixed texts. Figure builds the
// glTF input, and Showing copies what is on show so that two openings can be compared.
const std::string kBin = MARIONETTE_BIN_DIR;

class ViewerOffscreen : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test processes that run side by side apart; tests in
  // one process reuse the name, which works because the destructor removes the folder.
  ViewerOffscreen()
      : folder_(fs::temp_directory_path() / ("viewer_test_" + std::to_string(::getpid()))),
        window_(platform::KeyScript{}, 16, 1'000'000, {}) {
    ResetProgramState();
    fs::create_directories(folder_);
  }
  // A test's viewer is a local of the test body, so it is gone before this runs, while window_, a
  // member, is destroyed only after it.
  ~ViewerOffscreen() override {
    ReleaseDisplayObjects();
    fs::remove_all(folder_);
  }

  // Draws one frame before returning, so a test can read the surfaces at once. The 320 by 200 size
  // is what the resizing and timeline tests count on.
  std::unique_ptr<Viewer> Open(const std::string& file, const std::string& dir = kBin) {
    auto viewer = std::make_unique<Viewer>(window_, ViewerOptions{file, dir, kPlayedAnimation, {320, 200}});
    viewer->DrawFrame();
    return viewer;
  }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is handed to a reader.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path folder_;
  platform::OffscreenWindow window_;
};

// Without `out` the options serve ImportFile, which the tests call for its warnings or error;
// RunImport gets a folder to write to.
ImportOptions ImportOf(const std::string& file, const std::string& out = "") {
  ImportOptions options;
  options.file = file;
  options.out = out;
  return options;
}

// A figure of eleven parts (so that every body picture has some), pictures
// on most; two animations, the walk second in the file so that it is the
// one played.
testing::GltfFixture Figure(bool moving_root = false) {
  testing::GltfFixture f;
  const int skin = f.Image(16, 16), face = f.Image(8, 8), shoe = f.Image(4, 4);
  const int pelvis = f.Node("pelvis", -1, {0, 0.9, 0});
  f.Box(pelvis, "pelvis", {0, 0.2, 0}, {0.15, 0.25, 0.1}, skin);
  const int head = f.Node("head", pelvis, {0, 0.5, 0});
  f.Box(head, "head", {0, 0.1, 0}, {0.1, 0.1, 0.1}, face, {0.9, 0.8, 0.7, 1});
  const int idle = f.Animation("idle"), walk = f.Animation("walk");
  // Keys of one full sine period. Dividing by frames - 1 makes the last key equal the first, so
  // the loop closes: with 26 frames the keys are 360 / 25 = 14.4 degrees of the period apart, and
  // key 25 is back at key 0's angle. `frames` must be above 1, or the division is 0 / 0.
  const auto swing = [](int frames, double degrees, double phase) {
    std::vector<glm::dquat> keys;
    for (int k = 0; k < frames; ++k) {
      const double angle = glm::radians(degrees * std::sin(2 * M_PI * k / (frames - 1) + phase));
      keys.push_back(glm::angleAxis(angle, glm::dvec3(1, 0, 0)));
    }
    return keys;
  };
  // The head turns only in idle and the limbs only in walk, so playing the wrong animation gives a
  // different picture.
  f.Rotations(idle, head, swing(11, 5, 0));
  // The pelvis rises by 0.1 and comes back. This is the one thing that sets the moving figure
  // apart, and the import answers it with exactly one warning.
  if (moving_root) f.Translations(walk, pelvis, {{0, 0.9, 0}, {0, 1.0, 0}, {0, 0.9, 0}});
  // Three limbs of three segments make nine parts; with pelvis and head that is the eleven bones
  // the import test expects.
  for (int limb = 0; limb < 3; ++limb) {
    int parent = pelvis;
    glm::dvec3 at(0.1 * (limb - 1), 0, 0);
    for (int segment = 0; segment < 3; ++segment) {
      const std::string name = "limb " + std::to_string(limb) + "." + std::to_string(segment);
      const int node = f.Node(name, parent, at);
      f.Box(node, name, {0, -0.2, 0}, {0.05, 0.2, 0.05}, segment == 2 ? shoe : skin, {1, 1 - 0.1 * segment, 1, 1});
      // The phase, in radians, shifts by one per limb and per segment, so the segments of a limb
      // bend at different times.
      f.Rotations(walk, node, swing(26, 30, limb + segment));
      parent = node;
      // The first segment sits beside the pelvis at x -0.1, 0 or 0.1; the later ones hang 0.4
      // below their parent.
      at = {0, -0.4, 0};
    }
  }
  return f;
}

// What the viewer shows: the model, the three body textures and the figure's
// part of the picture (between the facts and the key help).
struct Showing {
  std::vector<std::uint8_t> model;
  std::vector<std::vector<std::uint16_t>> pictures;

  // Copies rows `top` up to but not including `bottom`, pixel by pixel through At, so that padding
  // at the end of a row never enters a comparison.
  static std::vector<std::uint16_t> PixelsOf(const platform::PixelView& view, int top, int bottom) {
    std::vector<std::uint16_t> pixels;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < view.width; ++x) pixels.push_back(view.At(x, y));
    }
    return pixels;
  }
  // Holds copies only, so it stays valid when the viewer opens another file. The screen's part
  // goes in last, after the three textures, and the import test relies on that when it takes
  // pictures.back().
  explicit Showing(const Viewer& viewer) : model(SerializeModel(viewer.CurrentPlayback().Shown().model)) {
    for (std::int16_t slot = 1; slot <= 3; ++slot) {
      const platform::PixelView texture = BodyTextures[slot]->Pixels();
      pictures.push_back(PixelsOf(texture, 0, texture.height));
    }
    const platform::PixelView screen = Primary->Pixels();
    pictures.push_back(PixelsOf(screen, 90, TimelineArea(screen.width, screen.height, 1).top - 40));
  }
};

// What a file holds never ends the viewer: it says what check says and
// goes on showing the character it had.
TEST_F(ViewerOffscreen, AFileThatFailsShowsChecksWordsAndKeepsTheCharacter) {
  // Three ways to fail: a file that ends after four bytes, a path that does not exist, and a
  // folder in place of a file.
  const std::vector<std::string> bad_files{Write("cut.ani", "MRNT"), (folder_ / "missing.ani").string(),
                                           folder_.string()};
  std::vector<std::vector<std::string>> expected;
  for (const std::string& bad : bad_files) {
    expected.push_back({"cannot show " + bad + ":"});
    for (const std::string& problem : FileProblems(bad)) expected.back().push_back(problem);
  }
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  ASSERT_TRUE(viewer->Messages().empty());
  const std::int16_t bones = viewer->CurrentPlayback().Shown().model.BoneCount;
  // Paused and moved on by whole frames, so a failed opening that restarted the animation would
  // show as a changed step.
  viewer->KeyPress('p');
  for (int i = 0; i < 5; ++i) viewer->KeyPress('.');
  const std::int64_t step = viewer->CurrentPlayback().Step();
  for (std::size_t i = 0; i < bad_files.size(); ++i) {
    viewer->Open(bad_files[i]);
    EXPECT_EQ(viewer->Messages(), expected[i]);
    EXPECT_EQ(viewer->CurrentPlayback().Shown().model.BoneCount, bones);
    EXPECT_EQ(viewer->CurrentPlayback().Step(), step);
    EXPECT_NO_THROW(viewer->DrawFrame());
    // One frame forward and one back returns to the same step, as the playback already stands on a
    // whole frame. The step check of the next bad file needs this.
    viewer->KeyPress('.');
    viewer->KeyPress(',');
    EXPECT_EQ(viewer->Messages(), expected[i]) << "the character plays on";
  }
}

TEST_F(ViewerOffscreen, AMissingPictureLeavesItsPartsUntexturedAndSaysSo) {
  fs::copy_file(kBin + "/" + kCharacterFile, folder_ / kCharacterFile);
  // Every picture but kSkinPicture is copied, so exactly one message is due.
  for (const char* picture : {kHeadPicture, kFootPicture, kGroundPicture}) {
    fs::copy_file(kBin + "/" + picture, folder_ / picture);
  }
  const auto viewer = Open((folder_ / kCharacterFile).string(), "");
  ASSERT_EQ(viewer->Messages().size(), 1u);
  EXPECT_NE(viewer->Messages()[0].find(kSkinPicture), std::string::npos) << viewer->Messages()[0];
  EXPECT_NE(viewer->Messages()[0].find("untextured"), std::string::npos);
  // kSkinPicture belongs to slot 2. Its texture stays null while the neighbours load, and Open has
  // already drawn a frame in that state.
  EXPECT_TRUE(BodyTextures[1] && !BodyTextures[2] && BodyTextures[3]);
}

// A glTF file opens in memory as what its import writes: the same model, the
// same body pictures as textures, the same picture drawn at the same step.
TEST_F(ViewerOffscreen, AGltfFigureShowsAsItsImportedFilesShow) {
  Figure().Write((folder_ / "figure.glb").string());
  RunImport(ImportOf((folder_ / "figure.glb").string(), (folder_ / "out").string()));
  // copy_file throws when the target exists, so this also needs the import to write no ground
  // picture of its own. With the copy, both openings can draw the same ground.
  fs::copy_file(kBin + "/" + kGroundPicture, folder_ / "out" / kGroundPicture);
  const std::string pictures = (folder_ / "out").string();
  const auto viewer = Open((folder_ / "figure.glb").string(), pictures);
  const auto shown_after_steps = [&](const std::string& file) {
    viewer->Open(file);
    for (int i = 0; i < 9; ++i) viewer->KeyPress('.');
    viewer->DrawFrame();
    EXPECT_EQ(viewer->Messages(), std::vector<std::string>{});
    return Showing(*viewer);
  };
  // Pressed once for both openings: the pause has to outlast Open, so that only the nine frame
  // steps move the animation.
  viewer->KeyPress('p');
  const Showing imported = shown_after_steps((folder_ / "figure.glb").string());
  // Checked before the second opening, while the figure read from figure.glb is still the one
  // shown.
  const Character& character = viewer->CurrentPlayback().Shown();
  EXPECT_EQ(character.model.BoneCount, 11);
  EXPECT_EQ(character.model.Anims[viewer->CurrentPlayback().Anim()].Label, "walk");
  const Showing written = shown_after_steps(pictures + "/" + kCharacterFile);
  EXPECT_TRUE(imported.model == written.model);
  ASSERT_EQ(imported.pictures.size(), written.pictures.size());
  for (std::size_t i = 0; i < imported.pictures.size(); ++i) {
    EXPECT_TRUE(imported.pictures[i] == written.pictures[i]) << "picture " << i;
  }
  // Two blank pictures would be equal too; more than 20 different pixel values show that something
  // was drawn.
  EXPECT_GT(std::set<std::uint16_t>(imported.pictures.back().begin(), imported.pictures.back().end()).size(), 20u)
      << "the figure is drawn";
}

// The import's warnings show as the viewer's messages; a file the import
// refuses shows its words, and the figure shown stays.
TEST_F(ViewerOffscreen, ARefusedGltfFileShowsTheImportsWordsAndKeepsTheFigure) {
  // The capital extension also checks that the viewer knows a glTF file whatever the case of its
  // ending.
  Figure(true).Write((folder_ / "Moving.GLB").string());
  testing::GltfFixture morph = Figure();
  morph.MorphTarget(0);
  morph.Write((folder_ / "morph.glb").string());
  // One figure with a morph target, one JSON text broken off, one empty file and one missing file.
  const std::vector<std::string> refused{(folder_ / "morph.glb").string(), Write("cut.gltf", "{\"asset\": "),
                                         Write("empty.glb", ""), (folder_ / "missing.gltf").string()};
  // Gives what the import says of a file: its warnings when it succeeds, or the error's text alone
  // when it refuses, in which case warnings gathered before the error are dropped.
  const auto import_words = [](const std::string& file) {
    std::vector<std::string> warnings;
    try {
      ImportFile(ImportOf(file), warnings);
    } catch (const core::FileError& error) {
      return std::vector<std::string>{error.what()};
    }
    return warnings;
  };
  const auto viewer = Open((folder_ / "Moving.GLB").string());
  const std::vector<std::string> warnings = import_words((folder_ / "Moving.GLB").string());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(viewer->Messages(), std::vector<std::string>{"warning: " + warnings[0]});
  viewer->KeyPress('p');
  viewer->KeyPress('.');
  const std::vector<std::uint8_t> model = SerializeModel(viewer->CurrentPlayback().Shown().model);
  const std::int64_t step = viewer->CurrentPlayback().Step();
  for (const std::string& file : refused) {
    viewer->Open(file);
    std::vector<std::string> expected{"cannot show " + file + ":"};
    for (const std::string& line : import_words(file)) expected.push_back(line);
    EXPECT_EQ(viewer->Messages(), expected);
    // The heading and the import's single error line; more would mean the file had not been
    // refused with one error.
    EXPECT_EQ(expected.size(), 2u);
    EXPECT_TRUE(SerializeModel(viewer->CurrentPlayback().Shown().model) == model) << file;
    EXPECT_EQ(viewer->CurrentPlayback().Step(), step);
    EXPECT_NO_THROW(viewer->DrawFrame());
  }
}

TEST_F(ViewerOffscreen, ResizingMakesThePictureAndDepthBufferAtTheNewSize) {
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  EXPECT_EQ(BackBuffer->Width(), 320);
  viewer->Resize(517, 333);
  viewer->DrawFrame();
  EXPECT_EQ(BackBuffer->Width(), 517);
  EXPECT_EQ(BackBuffer->Height(), 333);
  // The depth buffer has to follow the picture's size, as drawing uses the two pixel for pixel.
  EXPECT_EQ(BackBuffer->DepthBuffer()->Width(), 517);
  EXPECT_EQ(Primary->Height(), 333);
  viewer->Resize(0, 100000);  // clamped to what a surface can be
  viewer->DrawFrame();
  // Width 0 is raised to 1 and height 100000 lowered to 4096, the same limits ParseWindowSize
  // keeps.
  EXPECT_EQ(BackBuffer->Width(), 1);
  EXPECT_EQ(BackBuffer->Height(), 4096);
}

TEST_F(ViewerOffscreen, KeysPickModesAnimationsAndPlayback) {
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  // This reference is read again after the Open below, so Shown must keep giving the same object
  // when the file changes.
  const Character& shown = viewer->CurrentPlayback().Shown();
  viewer->KeyDown(VK_SPACE, 0);
  EXPECT_EQ(shown.render_mode, 1);
  EXPECT_EQ(RenderMode, 0) << "the demo's render mode is not the viewer's";
  viewer->KeyDown(VK_SPACE, 0);
  viewer->Open(kBin + "/" + kCharacterFile);
  EXPECT_EQ(shown.render_mode, 2) << "the mode stays from file to file";
  viewer->KeyDown(VK_SPACE, 0);
  EXPECT_EQ(shown.render_mode, 0);
  // Animation 3 is the last: Tab from there wraps to the lower bound, and Tab with shift wraps
  // back from the first to the last.
  viewer->KeyDown(VK_TAB, 0);
  EXPECT_EQ(viewer->CurrentPlayback().Anim(), 3);
  viewer->KeyDown(VK_TAB, 0);  // past the last: the first
  EXPECT_EQ(viewer->CurrentPlayback().Anim(), shown.model.Anims.LowerBound());
  viewer->KeyDown(VK_TAB, vbShiftMask);
  EXPECT_EQ(viewer->CurrentPlayback().Anim(), 3);
  viewer->KeyPress('P');
  EXPECT_TRUE(viewer->Paused());
  // From step 0 at 2.4 steps a frame, frame 1 lands on step 3 (2.4 rounded up) and frame 2 on step
  // 5 (4.8 rounded up); going back one frame gives 3 again.
  viewer->KeyPress('.');
  viewer->KeyPress('.');
  EXPECT_EQ(viewer->CurrentPlayback().Step(), 5);
  viewer->KeyPress(',');
  EXPECT_EQ(viewer->CurrentPlayback().Step(), 3);
  viewer->KeyDown(VK_HOME, 0);
  EXPECT_EQ(viewer->CurrentPlayback().Step(), 0);
  // Resets the camera first, so that the distance noted is the one the second 'r' has to restore.
  viewer->KeyPress('r');
  const double distance = viewer->Camera().distance;
  viewer->KeyDown(VK_PRIOR, 0);
  EXPECT_LT(viewer->Camera().distance, distance);
  viewer->KeyPress('r');
  EXPECT_DOUBLE_EQ(viewer->Camera().distance, distance);
}

// A click on the timeline goes to that time; a drag along it follows; a drag
// elsewhere orbits instead.
TEST_F(ViewerOffscreen, TheTimelineScrubsAndTheRestOfTheWindowOrbits) {
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  viewer->KeyPress('p');
  const RECT area = TimelineArea(320, 200, 1);
  const std::int16_t last = viewer->CurrentPlayback().Shown().model.Anims[kPlayedAnimation].LastFrame;
  const int middle = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
  viewer->MouseButton(platform::MouseButton::Left, true, middle, y);
  EXPECT_EQ(viewer->CurrentPlayback().Step(), Playback::StepAtFrame(FrameAtColumn(area, middle, last)));
  viewer->MouseMove(area.left, y - 40);  // still scrubbing: only the column counts
  // The leftmost column stands for frame 1, not 0, which is step 3 (2.4 rounded up).
  EXPECT_EQ(viewer->CurrentPlayback().Step(), Playback::StepAtFrame(1));
  const double yaw = viewer->Camera().yaw;
  // The release ends the scrub; the next press lies off the timeline, so it starts an orbit.
  viewer->MouseButton(platform::MouseButton::Left, false, area.left, y - 40);
  viewer->MouseButton(platform::MouseButton::Left, true, 100, 50);
  viewer->MouseMove(130, 50);
  // A drag of 30 pixels to the right turns the camera by 0.3, or 0.01 a pixel, and the animation's
  // time stays where the scrub left it.
  EXPECT_NEAR(viewer->Camera().yaw, yaw + 0.3, 1e-9);
  EXPECT_EQ(viewer->CurrentPlayback().Step(), Playback::StepAtFrame(1));
}

TEST(ViewCommand, ReadsWindowSizesAndRefusesTheRest) {
  const auto size = ParseWindowSize("1920x1080");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 1920);
  EXPECT_EQ(size->height, 1080);
  EXPECT_TRUE(ParseWindowSize("1x4096"));
  // Each side must be from 1 to 4096, written in plain digits around one lower-case x. 0 and 4097
  // lie just outside, and 99999999999 does not fit 32 bits, so it must be refused and not wrap
  // round to an accepted number.
  for (const char* bad : {"", "x", "640", "640x", "x480", "0x480", "640x4097", "-1x5", "640x480x16",
                          " 640x480", "640X480", "99999999999x1"}) {
    EXPECT_FALSE(ParseWindowSize(bad)) << bad;
  }
}

}  // namespace
}  // namespace marionette::tool
