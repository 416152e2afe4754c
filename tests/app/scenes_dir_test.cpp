// Where the game finds its scenes: beside an installed binary, or else in
// the folder compiled in (the build tree's case).
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/scenes_dir.h"
#include "support/temp_dir.h"

namespace game::testing {
namespace {

// A settings.json holding an empty object is enough for the folder to be chosen, with no scene
// file in it. The binary itself is never created, so its path alone leads from bin to share.
TEST(ScenesDir, AnInstalledBinaryReadsTheScenesBesideIt) {
  TempDir prefix;
  prefix.write("share/tapsum/scenes/settings.json", "{}");
  EXPECT_EQ(defaultScenesDir(prefix / "bin" / "tapsum"), (prefix / "share" / "tapsum" / "scenes").string());
}

// One prefix serves the first two cases in order: nothing installed, then a folder holding only a
// scene, which does not count as an installation.
TEST(ScenesDir, ElsewhereTheCompiledInFolder) {
  TempDir prefix;
  EXPECT_EQ(defaultScenesDir(prefix / "bin" / "tapsum"), TAPSUM_SCENES_DIR) << "nothing installed beside it";
  prefix.write("share/tapsum/scenes/Menu.json", "{}");
  EXPECT_EQ(defaultScenesDir(prefix / "bin" / "tapsum"), TAPSUM_SCENES_DIR) << "a folder without settings.json";
  EXPECT_EQ(defaultScenesDir({}), TAPSUM_SCENES_DIR) << "the binary's path unknown";
}

// The parser's second argument is just the fallback: it comes back unchanged when the flag is
// absent.
TEST(ScenesDir, TheCommandLineWinsOverTheDefault) {
  auto given = parseCommandLine({"--scenes-dir", "/elsewhere"}, "/usr/share/tapsum/scenes");
  ASSERT_TRUE(given) << given.error();
  EXPECT_EQ(given->session.scenesDir, "/elsewhere");
  auto defaulted = parseCommandLine({}, "/usr/share/tapsum/scenes");
  ASSERT_TRUE(defaulted) << defaulted.error();
  EXPECT_EQ(defaulted->session.scenesDir, "/usr/share/tapsum/scenes");
}

}  // namespace
}  // namespace game::testing
