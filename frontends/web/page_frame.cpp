#include "frontends/web/page_frame.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/spoken_texts.h"

// The page copies the frame out of wasm memory, so it may repaint it later.
EM_JS(void, tapsum_page_paint, (const float* ops, int count, const char* text, int textLen), {
  if (!window.tapsumPage) return;
  window.tapsumPage.paint(HEAPF32.slice(ops >> 2, (ops >> 2) + count), HEAPU8.slice(text, text + textLen));
});

EM_JS(void, tapsum_page_mirror, (const char* json), {
  if (window.tapsumPage && window.tapsumPage.mirror) window.tapsumPage.mirror(UTF8ToString(json));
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
  mirror();
}

void PageFrame::mirror() {
  std::string_view focused = canvas_.focused();
  if (ops_ == lastOps_ && text_ == lastText_ && focused == lastFocus_ && canvas_.focusShown() == lastFocusShown_) {
    return;
  }
  lastOps_ = ops_;
  lastText_ = text_;
  lastFocus_.assign(focused);
  lastFocusShown_ = canvas_.focusShown();

  canvas_.describe(described_);
  const Description& scene = described_.scene;
  nlohmann::json texts = nlohmann::json::array();
  for (const Description::Text& t : scene.texts) texts.push_back(phrase(spoken::kLabelled, {t.label, t.value}));
  nlohmann::json controls = nlohmann::json::array();
  for (const AccessibleControl& c : described_.controls) {
    controls.push_back({{"path", c.path},
                        {"name", c.name},
                        {"rect", {c.rect.x, c.rect.y, c.rect.w, c.rect.h}},
                        {"waiting", c.waiting},
                        {"advert", c.advert}});
  }
  nlohmann::json frame = {{"heading", scene.heading},
                          {"texts", texts},
                          {"controls", controls},
                          {"said", scene.said},
                          {"saidCount", scene.saidCount},
                          {"banners", described_.banners},
                          {"advertLabel", spoken::kAdvert},
                          {"advert", described_.advert},
                          {"advertPhase", static_cast<int>(described_.advertPhase)},
                          {"focused", described_.focused},
                          {"focusShown", described_.focusShown}};
  mirrored_ = frame.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (mirrored_ == lastMirrored_) return;
  lastMirrored_.swap(mirrored_);
  tapsum_page_mirror(lastMirrored_.c_str());
}

void PageFrame::activate(std::string_view path) {
  canvas_.activate(path);
  draw();
}

void PageFrame::focus(std::string_view path) {
  canvas_.focus(path);
  draw();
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
                                          Canvas::Key::Activate, Canvas::Key::Back};
  int index = static_cast<int>(key) - 1;
  if (index < 0 || index >= static_cast<int>(std::size(kKeys))) return;
  canvas_.key(kKeys[index]);
  draw();
}

}  // namespace game
