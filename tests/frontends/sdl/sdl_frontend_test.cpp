// The window draws a frame only when its picture changes: a steady screen
// costs nothing, and every change (a text, a press, a hover) shows at once.
#include <cstdlib>

#include <gtest/gtest.h>

#include "frontends/sdl/sdl_frontend.h"
#include "support/game_fixture.h"
#include "view/canvas.h"

namespace game::testing {
namespace {

class FrontendRedraw : public GameFixture {
 protected:
  void SetUp() override { ::setenv("SDL_RENDER_DRIVER", "software", 1); }
};

TEST_F(FrontendRedraw, DrawsAgainOnlyWhenThePictureChanges) {
  open("Scenes/EasyScene");
  frames(1);
  auto opened = SdlFrontend::open(*session_, SdlFrontend::Mode::Offscreen, 360, 640);
  ASSERT_TRUE(opened) << opened.error();
  SdlFrontend& frontend = **opened;
  Canvas& canvas = session_->canvas();
  EXPECT_TRUE(frontend.drawIfChanged()) << "the first picture";
  frames(5);
  EXPECT_FALSE(frontend.drawIfChanged()) << "nothing moved";

  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"a text of the same length", [&] { setText("Canvas/Title", "Easy 9"); }},
      {"a candidate going into its slot", [&] { tap("Canvas/Panel/Button1"); }},
      {"the pointer over a button", [&] { canvas.pointerMove(48, 282); }},
      {"the pointer held down on it", [&] { canvas.pointerDown(48, 282); }},
  };
  for (const Change& c : changes) {
    c.make();
    frames(1);
    EXPECT_TRUE(frontend.drawIfChanged()) << c.what;
    EXPECT_FALSE(frontend.drawIfChanged()) << c.what << ", once drawn";
  }
}

}  // namespace
}  // namespace game::testing
