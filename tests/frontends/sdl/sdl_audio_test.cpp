// The sound device rests while the window sleeps and opens again for the
// next click, and tells the same state throughout; a click held while the
// sound is paused is kept through a rest, and a pause set before a late
// start holds once the device opens.
#include "frontends/sdl/sdl_audio.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/warnings.h"

namespace game::testing {
namespace {

struct Collected final : Warnings {
  std::vector<std::string> lines;
  void warn(std::string_view message) override { lines.emplace_back(message); }
};

class SdlAudioRest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
  Collected warnings;
};

TEST_F(SdlAudioRest, RestsAndOpensAgainTellingTheSameState) {
  SdlAudio audio(warnings);
  ASSERT_EQ(audio.deviceState(), "playing");
  EXPECT_TRUE(audio.rest()) << "nothing sounds";
  EXPECT_EQ(audio.deviceState(), "playing") << "a resting device plays when it is next used";

  audio.setPaused(true);
  EXPECT_EQ(audio.deviceState(), "paused");
  audio.play("click");
  EXPECT_EQ(audio.deviceState(), "paused") << "opened again, still paused";
  EXPECT_TRUE(audio.rest()) << "a click held by the pause does not keep the device awake";
  audio.play("click");
  EXPECT_TRUE(audio.rest());

  audio.setPaused(false);
  EXPECT_EQ(audio.deviceState(), "playing") << "the held clicks play now";
  EXPECT_TRUE(warnings.lines.empty());
}

// A window starts its sound after its first pictures: a mute the menu set
// meanwhile (a player's kept MUTED) holds once the device opens.
TEST_F(SdlAudioRest, StartedLaterKeepsThePauseSetBefore) {
  SdlAudio audio(warnings, SdlAudio::Start::Later);
  EXPECT_EQ(audio.deviceState(), "none") << "no device before the start";
  audio.setPaused(true);
  audio.play("click");
  audio.start();
  EXPECT_EQ(audio.deviceState(), "paused");
  audio.start();
  EXPECT_EQ(audio.deviceState(), "paused") << "a second start changes nothing";
  audio.setPaused(false);
  EXPECT_EQ(audio.deviceState(), "playing");
  EXPECT_TRUE(warnings.lines.empty());
}

}  // namespace
}  // namespace game::testing
