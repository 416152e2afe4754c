#pragma once
// The one kind of address adverts ever use: http or https with a host. Tags,
// media, beacons and click-throughs are all checked with this.
#include <string_view>

namespace game {

inline bool isWebUrl(std::string_view url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  std::size_t host = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
  if (host == 0 || host == url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
  for (char c : url) {
    // No spaces or control bytes: a URL that needs them is not one we send.
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
  }
  return true;
}

}  // namespace game
