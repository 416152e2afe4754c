// The display settings on the command line reach the picture: a window
// player who wants less motion or more contrast gets it as the page's does.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "session/game_session.h"
#include "support/collected_warnings.h"
#include "support/temp_dir.h"

namespace game::testing {
namespace {

TEST(DisplayFlags, EachFlagTurnsOnItsOwnSettingInTheSessionsCanvas) {
  struct Case {
    std::vector<std::string> args;
    bool reducedMotion, highContrast;
  } cases[] = {
      {{}, false, false},
      {{"--reduced-motion"}, true, false},
      {{"--high-contrast"}, false, true},
      {{"--high-contrast", "--offscreen", "--reduced-motion"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto line = parseCommandLine(c.args, TAPSUM_SCENES_DIR);
    ASSERT_TRUE(line) << line.error();
    TempDir data;
    line->session.dataDir = data.path().string();
    CollectedWarnings warnings;
    GameSession session(line->session, warnings);
    EXPECT_EQ(session.canvas().appearance().reducedMotion, c.reducedMotion);
    EXPECT_EQ(session.canvas().appearance().highContrast, c.highContrast);
  }
}

}  // namespace
}  // namespace game::testing
