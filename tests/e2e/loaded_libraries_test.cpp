// The real binary maps a library only when it needs it: headless, no window,
// font, sound, video or HTTP library; the ad servers' client only with an
// ad tag; the window's libraries only for a window or --offscreen, and its
// video and image decoders only once a creative shows. The dynamic loader's
// own trace (LD_DEBUG=libs) tells what it mapped.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_game.h"

namespace game::testing {
namespace {

// The libraries the loader started in a run, one "calling init:" line each.
std::vector<std::string> initialised(const std::string& trace) {
  std::vector<std::string> libraries;
  std::istringstream lines(trace);
  constexpr std::string_view kInit = "calling init: ";
  for (std::string line; std::getline(lines, line);) {
    if (auto at = line.find(kInit); at != std::string::npos) libraries.push_back(line.substr(at + kInit.size()));
  }
  return libraries;
}

bool anyNamed(const std::vector<std::string>& libraries, std::string_view part) {
  return std::any_of(libraries.begin(), libraries.end(),
                     [&](const std::string& path) { return path.find(part) != std::string::npos; });
}

TEST(LoadedLibraries, EachRunMapsOnlyWhatItUses) {
  struct Case {
    const char* name;
    const char* mode;
    bool adTag;
    std::vector<std::string_view> mapped, notMapped;
  };
  const Case cases[] = {
      {.name = "headless",
       .mode = "--headless",
       .adTag = false,
       .mapped = {},
       .notMapped = {"libSDL2", "libav", "libsw", "libcurl", "tapsum-window", "tapsum-curl"}},
      {.name = "headless with an ad tag",
       .mode = "--headless",
       .adTag = true,
       .mapped = {"tapsum-curl.so", "libcurl"},
       .notMapped = {"libSDL2", "libav", "libsw", "tapsum-window"}},
      {.name = "offscreen",
       .mode = "--offscreen",
       .adTag = false,
       .mapped = {"tapsum-window.so", "libSDL2"},
       // The creatives' decoders wait for the first creative.
       .notMapped = {"tapsum-media", "libav", "libsw", "libSDL2_image", "libcurl", "tapsum-curl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Nothing answers on the discard port: the tag is only configured, never served.
    auto tags = dir.write("tags.json", R"({"video": "http://127.0.0.1:9/tag.xml"})");
    auto script = dir.write("in.txt", "frames 2\nscene\nquit\n");
    auto errors = dir / "err.txt";
    std::string command = "env LD_DEBUG=libs SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=" +
                          shellQuote(dir.path().string()) + " " + shellQuote(TAPSUM_GAME_BINARY) + " " + c.mode +
                          " --data-dir " + shellQuote((dir / "data").string());
    if (c.adTag) command += " --ad-tags " + shellQuote(tags.string());
    command += " < " + shellQuote(script.string()) + " 2> " + shellQuote(errors.string());
    GameRun run = runShell(command, errors);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.lines, (std::vector<std::string>{"ok", "ok Scenes/Menu", "ok"}));
    const auto libraries = initialised(run.errors);
    ASSERT_FALSE(libraries.empty()) << "the loader traced nothing: " << run.errors;
    for (std::string_view part : c.mapped) EXPECT_TRUE(anyNamed(libraries, part)) << part << " is not mapped";
    for (std::string_view part : c.notMapped) EXPECT_FALSE(anyNamed(libraries, part)) << part << " is mapped";
  }
}

TEST(LoadedLibraries, AWindowWithoutItsModuleSaysWhichFileAndPointsAtHeadless) {
  TempDir dir;
  // The binary alone, with no module beside it nor under ../lib/tapsum.
  const auto alone = dir / "bin" / "game";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(TAPSUM_GAME_BINARY, alone);
  auto errors = dir / "err.txt";
  GameRun run = runShell("SDL_VIDEODRIVER=dummy " + shellQuote(alone.string()) + " --offscreen --data-dir " +
                             shellQuote((dir / "data").string()) + " < /dev/null 2> " + shellQuote(errors.string()),
                         errors);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(run.errors.rfind("game: cannot load " + (dir / "bin" / "tapsum-window.so").string() + ": ", 0), 0u)
      << run.errors;
  EXPECT_NE(run.errors.find("; play without a window with --headless (see game --help)\n"), std::string::npos)
      << run.errors;
}

TEST(LoadedLibraries, AnAdTagWithoutTheHttpModuleWarnsOnceAndThePlayGoesOn) {
  TempDir dir;
  const auto alone = dir / "bin" / "game";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(TAPSUM_GAME_BINARY, alone);
  auto tags = dir.write("tags.json", R"({"video": "http://127.0.0.1:9/tag.xml"})");
  auto script = dir.write("in.txt", "frames 2\nscene\nquit\n");
  auto errors = dir / "err.txt";
  GameRun run = runShell(shellQuote(alone.string()) + " --headless --data-dir " + shellQuote((dir / "data").string()) +
                             " --ad-tags " + shellQuote(tags.string()) + " < " + shellQuote(script.string()) + " 2> " +
                             shellQuote(errors.string()),
                         errors);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.lines, (std::vector<std::string>{"ok", "ok Scenes/Menu", "ok"}));
  EXPECT_EQ(run.errors.rfind("warning: the units with an ad tag have no ad server: cannot load " +
                                 (dir / "bin" / "tapsum-curl.so").string() + ": ",
                             0),
            0u)
      << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

}  // namespace
}  // namespace game::testing
