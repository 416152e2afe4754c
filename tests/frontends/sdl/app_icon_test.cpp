// The icon the window and the installed game show: the icon scene drawn by
// the window's renderer into a square, and a broken icon scene named.
#include <gtest/gtest.h>

#include "frontends/sdl/app_icon.h"
#include "support/temp_dir.h"

namespace game::testing {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(const AppIcon& icon, float fx, float fy) {
  auto x = static_cast<std::size_t>(fx * static_cast<float>(icon.size));
  auto y = static_cast<std::size_t>(fy * static_cast<float>(icon.size));
  const std::uint8_t* p = &icon.rgba[(y * static_cast<std::size_t>(icon.size) + x) * 4];
  return {p[0], p[1], p[2]};
}

void expectNear(Rgb got, Rgb want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 6) << where;
  EXPECT_NEAR(got.g, want.g, 6) << where;
  EXPECT_NEAR(got.b, want.b, 6) << where;
}

TEST(AppIcon, IsTheIconSceneScaledIntoItsSquare) {
  for (int size : {32, 128, 512}) {
    SCOPED_TRACE(size);
    Result<AppIcon> icon = AppIcon::draw(TAPSUM_SCENES_DIR, size);
    ASSERT_TRUE(icon) << icon.error();
    ASSERT_EQ(icon->size, size);
    ASSERT_EQ(icon->rgba.size(), static_cast<std::size_t>(size) * size * 4);
    // As scenes/Icons/AppIcon.json lays it out on its 360x360.
    expectNear(pixel(*icon, 0.02f, 0.02f), {0x1d, 0x2b, 0x44}, "the background, a corner");
    expectNear(pixel(*icon, 0.02f, 0.98f), {0x1d, 0x2b, 0x44}, "the background, the bottom row: no bar");
    expectNear(pixel(*icon, 70 / 360.0f, 246 / 360.0f), {0xf2, 0xb1, 0x34}, "the sum's face");
    expectNear(pixel(*icon, 62 / 360.0f, 120 / 360.0f), {0xf4, 0xf1, 0xe8}, "a number's face");
  }
}

TEST(AppIcon, ABrokenIconSceneIsNamed) {
  TempDir scenes;
  scenes.write("settings.json", "{}");
  scenes.write("Icons/AppIcon.json", "{\"objects\": [");
  Result<AppIcon> icon = AppIcon::draw(scenes.path().string(), 32);
  ASSERT_FALSE(icon);
  EXPECT_NE(icon.error().find("AppIcon.json"), std::string::npos) << icon.error();
}

}  // namespace
}  // namespace game::testing
