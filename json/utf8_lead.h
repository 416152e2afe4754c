#pragma once
// Well-formed UTF-8, as the reader checks it and the writer keeps it: what
// a sequence's first byte says of the bytes after it.
namespace game::json_detail {

struct Utf8Lead {
  int length = 0;  // bytes in the sequence; 0: no sequence starts with this byte
  // The range the second byte must lie in (every later one: 0x80..0xBF),
  // which rules out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
};

constexpr Utf8Lead utf8Lead(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return {2};
  if (c >= 0xE0 && c <= 0xEF)
    return {3, static_cast<unsigned char>(c == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(c == 0xED ? 0x9F : 0xBF)};
  if (c >= 0xF0 && c <= 0xF4)
    return {4, static_cast<unsigned char>(c == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(c == 0xF4 ? 0x8F : 0xBF)};
  return {};
}

}  // namespace game::json_detail
