// The window's click-through opener hands the desktop only web addresses: an
// advert whose click-through names a file, a script or a custom scheme
// opens nothing and says so once.
#include "frontends/sdl/system_browser.h"

#include <gtest/gtest.h>

#include "support/collected_warnings.h"

namespace game::testing {
namespace {

TEST(SystemBrowserTest, RefusesEveryAddressThatIsNotHttpOrHttps) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://ads.test/x", "tapsum://open", "http://",
                          "https:///path", "  https://ads.test/"}) {
    SCOPED_TRACE(url);
    CollectedWarnings warnings;
    SystemBrowser browser(warnings);
    browser.open(url);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("not an http(s) address"), std::string::npos) << warnings.lines[0];
  }
}

}  // namespace
}  // namespace game::testing
