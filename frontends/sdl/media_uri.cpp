/*
 * Classifies creatives by the start of their URI or MIME type, ignoring ASCII case, and turns a
 * file: URI into a plain path by removing the host, undoing percent escapes and dropping any query
 * or fragment.
 */
#include "frontends/sdl/media_uri.h"

namespace game {

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool isHttpUri(std::string_view uri) { return startsWithNoCase(uri, "http://") || startsWithNoCase(uri, "https://"); }

std::optional<std::string> filePathOf(std::string_view uri) {
  if (!startsWithNoCase(uri, "file:")) return std::nullopt;
  std::string_view rest = uri.substr(5);
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    // Only this machine's files: an empty host or localhost.
    if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  }
  if (!rest.starts_with('/')) return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // "%20" gives 2 * 16 + 0 = 32, a space. A % without two hex digits after it is kept as it is,
    // and an escaped ? or # stays in the path.
    if (rest[i] == '%' && i + 2 < rest.size() && hexDigit(rest[i + 1]) >= 0 && hexDigit(rest[i + 2]) >= 0) {
      path += static_cast<char>(hexDigit(rest[i + 1]) * 16 + hexDigit(rest[i + 2]));
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      break;
    } else {
      path += rest[i];
    }
  }
  // "%00" decodes to a zero byte, which would end the path early wherever it is used as a C
  // string.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

bool isImageType(std::string_view type) {
  return startsWithNoCase(type, "image/png") || startsWithNoCase(type, "image/jpeg") ||
         startsWithNoCase(type, "image/jpg") || startsWithNoCase(type, "image/gif");
}

}  // namespace game
