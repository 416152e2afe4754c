/*
 * Passes a float buffer and a text buffer to the page's script, or does nothing while
 * window.tapsumPage is unset.
 */
#include "web/page_frame.h"

#include <emscripten.h>

// HEAPF32 counts in floats, so byte address 4096 becomes index 1024; slice copies, so the page's
// arrays outlive later buffer changes.
EM_JS(void, tapsum_page_paint, (const float* ops, int count, const char* text, int textLen), {
  if (!window.tapsumPage) return;
  window.tapsumPage.paint(HEAPF32.slice(ops >> 2, (ops >> 2) + count), HEAPU8.slice(text, text + textLen));
});

namespace game {

PageFrame::PageFrame(Runtime& runtime) : runtime_(runtime) { ops_.reserve(4096); }

void PageFrame::draw() {
  ops_.clear();
  text_.clear();
  tapsum_page_paint(ops_.data(), static_cast<int>(ops_.size()), text_.data(), static_cast<int>(text_.size()));
}

void PageFrame::pointer(Pointer, float, float) {}

void PageFrame::key(Key) {}

}  // namespace game
