// A VAST response as an ad server (or anyone between it and us) may send it:
// any bytes must parse to a document or fail with one of the standard's
// codes, and whatever a parsed document holds must survive the media choice
// and the macros without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vast/macros.h"
#include "vast/media_choice.h"
#include "vast/vast_document.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::vast::Outcome<game::vast::Document> doc = game::vast::parseVast(text);
  if (!doc) {
    const int code = doc.failure().code;
    check(code == game::vast::kXmlParseError || code == game::vast::kSchemaError ||
          code == game::vast::kVersionNotSupported);
    check(!doc.failure().why.empty());
    return 0;
  }
  const game::vast::MacroValues values{.cacheBusting = "12345678",
                                       .timestamp = "2026-01-01T00:00:00.000Z",
                                       .unitId = "u",
                                       .errorCode = 900};
  for (const game::vast::AdEntry& ad : doc.value().ads) {
    if (ad.linear) {
      check(ad.linear->seconds >= 0);
      (void)game::vast::chooseMediaFile(ad.linear->mediaFiles, {});
      if (ad.linear->skipOffset) check(ad.linear->skipOffset->seconds(ad.linear->seconds) >= 0);
    }
    (void)game::vast::chooseImage(ad.images, {});
    for (const std::string& url : ad.impressions) (void)game::vast::expandMacros(url, values);
  }
  return 0;
}
