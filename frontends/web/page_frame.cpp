#include "frontends/web/page_frame.h"

#include <emscripten.h>

// The page copies the frame out of wasm memory, so it may repaint it later.
EM_JS(void, tapsum_page_paint, (const float* ops, int count, const char* text, int textLen), {
  if (!window.tapsumPage) return;
  window.tapsumPage.paint(HEAPF32.slice(ops >> 2, (ops >> 2) + count), HEAPU8.slice(text, text + textLen));
});

namespace game {

namespace {

// One command is 16 floats; page.js reads them at these offsets.
constexpr std::size_t kStride = 16;

void putColor(float* at, const Color& c) {
  at[0] = c.r;
  at[1] = c.g;
  at[2] = c.b;
  at[3] = c.a;
}

}  // namespace

void PageFrame::draw() {
  const DrawList& list = canvas_.draw();
  ops_.assign(list.commands().size() * kStride, 0.0f);
  text_.clear();
  float* op = ops_.data();
  for (const DrawCommand& c : list.commands()) {
    op[1] = c.rect.x;
    op[2] = c.rect.y;
    op[3] = c.rect.w;
    op[4] = c.rect.h;
    if (c.kind == DrawCommand::Kind::Box) {
      op[0] = 0;
      putColor(op + 5, c.fill);
      putColor(op + 9, c.border);
      op[13] = c.borderWidth;
      op[14] = c.radius;
    } else {
      op[0] = 1;
      putColor(op + 5, c.color);
      op[9] = c.size;
      op[10] = static_cast<float>(c.align);
      op[11] = c.bold ? 1 : 0;
      op[12] = static_cast<float>(text_.size());
      op[13] = static_cast<float>(c.text.size());
      text_.append(c.text);
    }
    op += kStride;
  }
  tapsum_page_paint(ops_.data(), static_cast<int>(ops_.size()), text_.data(), static_cast<int>(text_.size()));
}

void PageFrame::pointer(Pointer kind, float x, float y) {
  switch (kind) {
    case Pointer::Down:
      canvas_.pointerDown(x, y);
      break;
    case Pointer::Move:
      canvas_.pointerMove(x, y);
      break;
    case Pointer::Up:
      canvas_.pointerUp(x, y);
      break;
    case Pointer::Leave:
      canvas_.pointerCancel();
      break;
  }
  draw();
}

void PageFrame::key(Key key) {
  static constexpr Canvas::Key kKeys[] = {Canvas::Key::Up,       Canvas::Key::Down, Canvas::Key::Left,
                                          Canvas::Key::Right,    Canvas::Key::Next, Canvas::Key::Previous,
                                          Canvas::Key::Activate, Canvas::Key::Back, Canvas::Key::Hint,
                                          Canvas::Key::Onward};
  int index = static_cast<int>(key) - 1;
  if (index < 0 || index >= static_cast<int>(std::size(kKeys))) return;
  canvas_.key(kKeys[index]);
  draw();
}

}  // namespace game
