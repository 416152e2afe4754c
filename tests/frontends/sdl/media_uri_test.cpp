// A creative's file: URI names a file of this machine, percent-escapes
// decoded; one of another host, or no path, names none.
#include "frontends/sdl/media_uri.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(MediaUri, AFileUriNamesALocalPath) {
  // An empty path means the URI names no local file. The scheme matches in either case, and a
  // query or fragment is cut off. A percent sign without two hex digits stays as written, as in
  // 50%.mp4, but %00 is refused, since a zero byte would end the path early in a C string.
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///tmp/advert.mp4", "/tmp/advert.mp4"},
      {"file:/tmp/advert.mp4", "/tmp/advert.mp4"},
      {"FILE:///tmp/advert.mp4", "/tmp/advert.mp4"},
      {"file://localhost/tmp/advert.mp4", "/tmp/advert.mp4"},
      {"file:///tmp/an%20advert%2Fvideo.mp4", "/tmp/an advert/video.mp4"},
      {"file:///tmp/50%.mp4", "/tmp/50%.mp4"},
      {"file:///tmp/a.mp4?x=1#t=2", "/tmp/a.mp4"},
      {"file://elsewhere/tmp/a.mp4", std::nullopt},
      {"file:tmp/a.mp4", std::nullopt},
      {"file:///tmp/a%00.mp4", std::nullopt},
      {"http://example.com/a.mp4", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(filePathOf(c.uri), c.path) << c.uri;
}

TEST(MediaUri, ImagesAreTheTypesABannerShows) {
  // Letter case does not matter, and an empty type counts as no image.
  struct Case {
    const char* type;
    bool image;
  } cases[] = {{"image/png", true},  {"image/jpeg", true},  {"IMAGE/GIF", true},
               {"video/mp4", false}, {"video/webm", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(isImageType(c.type), c.image) << c.type;
}

}  // namespace
}  // namespace game::testing
