/*
 * Bridges the records store to window.localStorage: JavaScript functions do the access and catch
 * what it throws, and the BrowserTexts methods turn their outcomes into Results. Texts come back
 * as heap copies that take() frees once copied into a std::string. Keys and values go in as
 * pointer and length, since a string_view need not end in a null byte.
 */
#include "records/browser_texts.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

// Each returns a malloc'd UTF-8 text (or null) for the C++ side to free;
// local storage throws when switched off, so every access is guarded.
EM_JS(char*, tapsum_storage_read, (const char* key, int keyLen, int* status), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key, keyLen));
    // Status 0 means a text was found, 1 that the key is absent and 2 that the read threw; without
    // it, a null pointer could mean either of the last two.
    if (value === null) { HEAP32[status >> 2] = 1; return 0; }
    HEAP32[status >> 2] = 0;
    var bytes = lengthBytesUTF8(value) + 1;
    var out = _malloc(bytes);
    stringToUTF8(value, out, bytes);
    return out;
  } catch (e) {
    HEAP32[status >> 2] = 2;
    return 0;
  }
});

EM_JS(char*, tapsum_storage_write, (const char* key, int keyLen, const char* text, int textLen), {
  try {
    window.localStorage.setItem(UTF8ToString(key, keyLen), UTF8ToString(text, textLen));
    return 0;
  } catch (e) {
    // The exception's name, such as QuotaExceededError, becomes the failure message; null stands
    // for success.
    var why = String(e && e.name ? e.name : e);
    var bytes = lengthBytesUTF8(why) + 1;
    var out = _malloc(bytes);
    stringToUTF8(why, out, bytes);
    return out;
  }
});

EM_JS(int, tapsum_storage_exists, (const char* key, int keyLen), {
  try {
    return window.localStorage.getItem(UTF8ToString(key, keyLen)) !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, tapsum_storage_remove, (const char* key, int keyLen), {
  try {
    window.localStorage.removeItem(UTF8ToString(key, keyLen));
  } catch (e) {
  }
});

// A double, because seconds since the epoch outgrow a signed 32-bit int in 2038.
EM_JS(double, tapsum_now_seconds, (), { return Math.floor(Date.now() / 1000); });

namespace game {

namespace {
int len(std::string_view s) { return static_cast<int>(s.size()); }

// Null becomes an empty string, which set() reads as success.
std::string take(char* text) {
  std::string out = text ? std::string(text) : std::string();
  std::free(text);
  return out;
}
}  // namespace

Result<std::optional<std::string>> BrowserTexts::get(std::string_view key) {
  int status = 2;
  char* text = tapsum_storage_read(key.data(), len(key), &status);
  if (status == 1) return std::optional<std::string>();
  if (status != 0) return fail("could not be read");
  return std::optional<std::string>(take(text));
}

Result<void> BrowserTexts::set(std::string_view key, std::string_view text) {
  std::string why = take(tapsum_storage_write(key.data(), len(key), text.data(), len(text)));
  if (!why.empty()) return fail(std::move(why));
  return {};
}

bool BrowserTexts::has(std::string_view key) { return tapsum_storage_exists(key.data(), len(key)) != 0; }

void BrowserTexts::remove(std::string_view key) { tapsum_storage_remove(key.data(), len(key)); }

std::int64_t BrowserTexts::now() { return static_cast<std::int64_t>(tapsum_now_seconds()); }

}  // namespace game
