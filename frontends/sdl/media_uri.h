#pragma once
// The URIs an ad server's creatives come by: http(s) to fetch, file: for a
// creative on this machine (the tests' and the benchmark's).
#include <optional>
#include <string>
#include <string_view>

namespace game {

bool isHttpUri(std::string_view uri);
// The local path a file: URI names ("file:///tmp/a%20b.mp4" is "/tmp/a b.mp4"),
// or nullopt when it is no file: URI of this machine.
std::optional<std::string> filePathOf(std::string_view uri);
// Whether a MIME type names an image (png, jpeg, gif), drawn once, or else a
// video.
bool isImageType(std::string_view type);

}  // namespace game
