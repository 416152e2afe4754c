/*
 * Flattens the canvas's draw list into fixed-size float records plus one shared string of text,
 * and asks the page to paint the pair only when it differs from the pair painted last. The same
 * draw also describes the frame as JSON for the page, compared and sent separately, so either can
 * change without the other. Pointer, key, focus and activation input goes to the canvas first and
 * then draws at once, without waiting for the next animation frame.
 */
#include "frontends/web/page_frame.h"

#include <emscripten.h>

#include "json/json_value.h"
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

// Expects `op` to point at kStride zeroed floats, since each kind leaves some slots unwritten.
// Strings go to the end of text_, and the record keeps their byte offset and length. The offset
// must be read before the append: with 5 bytes in text_, a 3-byte text is recorded as 5 and 3.
void PageFrame::pack(const DrawCommand& c, float* op) {
  op[1] = c.rect.x;
  op[2] = c.rect.y;
  op[3] = c.rect.w;
  op[4] = c.rect.h;
  if (c.kind == DrawCommand::Kind::Box) {
    op[0] = 0;
    // Each colour takes four slots: the fill 5 to 8, the border 9 to 12.
    putColor(op + 5, c.fill);
    putColor(op + 9, c.border);
    op[13] = c.borderWidth;
    op[14] = c.radius;
  } else if (c.kind == DrawCommand::Kind::Text) {
    op[0] = 1;
    putColor(op + 5, c.color);
    op[9] = c.size;
    op[10] = static_cast<float>(c.align);
    op[11] = c.bold ? 1 : 0;
    op[12] = static_cast<float>(text_.size());
    op[13] = static_cast<float>(c.text.size());
    text_.append(c.text);
  } else {
    // Media: the page lays a <video> or <img> over the canvas there.
    op[0] = 2;
    // With 10 bytes already in text_, a 20-byte URI and a 9-byte type give 10, 20, 30, 9 in slots
    // 5 to 8.
    op[5] = static_cast<float>(text_.size());
    op[6] = static_cast<float>(c.media.uri.size());
    text_.append(c.media.uri);
    op[7] = static_cast<float>(text_.size());
    op[8] = static_cast<float>(c.media.type.size());
    text_.append(c.media.type);
    op[9] = static_cast<float>(c.media.seconds);
    op[10] = c.media.muted ? 1 : 0;
  }
}

bool PageFrame::draw() {
  if (!session_.sceneStarted()) return false;
  const DrawList& list = canvas_.draw();
  const std::size_t count = list.commands().size() + (testMedia_ ? 1 : 0);
  // Zeroes the slots as well as sizing the buffer, so leftovers from an older picture cannot make
  // equal frames compare as different.
  ops_.assign(count * kStride, 0.0f);
  text_.clear();
  float* op = ops_.data();
  for (const DrawCommand& c : list.commands()) {
    pack(c, op);
    op += kStride;
  }
  // Packed last, from where the loop left `op`, so it lies above the game's own commands.
  if (testMedia_) pack(testMedia_->command, op);
  // Without painted_, an empty first frame would match the empty buffers and never be painted.
  if (painted_ && ops_ == paintedOps_ && text_ == paintedText_) {
    mirror();  // the same picture may still say something new (a pick repeated)
    return false;
  }
  tapsum_page_paint(ops_.data(), static_cast<int>(ops_.size()), text_.data(), static_cast<int>(text_.size()));
  // Swapping keeps both allocations in use; ops_ and text_ now hold the older picture until the
  // next draw rewrites them.
  ops_.swap(paintedOps_);
  text_.swap(paintedText_);
  painted_ = true;
  mirror();
  return true;
}

void PageFrame::setTestMedia(std::string uri, std::string type, Rect rect, bool muted) {
  if (uri.empty()) {
    testMedia_.reset();
    return;
  }
  testMedia_.emplace(TestMedia{std::move(uri), std::move(type), {}});
  DrawCommand& c = testMedia_->command;
  c.kind = DrawCommand::Kind::Media;
  c.rect = rect;
  // Filled from the stored strings, as the parameters have been moved from by now. Nothing is
  // painted until the next draw().
  c.media = {testMedia_->uri, testMedia_->type, 0, muted};
}

void PageFrame::mirror() {
  canvas_.describe(described_);
  const Description& scene = described_.scene;
  JsonArray texts;
  for (const Description::Text& t : scene.texts) texts.emplace_back(phrase(spoken::kLabelled, {t.label, t.value}));
  JsonArray controls;
  for (const AccessibleControl& c : described_.controls) {
    controls.emplace_back(JsonObject{{"path", c.path},
                                     {"name", c.name},
                                     {"rect", JsonArray{c.rect.x, c.rect.y, c.rect.w, c.rect.h}},
                                     {"waiting", c.waiting},
                                     {"advert", c.advert}});
  }
  const JsonValue frame(JsonObject{{"heading", scene.heading},
                                   {"texts", std::move(texts)},
                                   {"controls", std::move(controls)},
                                   {"said", scene.said},
                                   {"saidCount", scene.saidCount},
                                   {"banners", JsonArray(described_.banners.begin(), described_.banners.end())},
                                   {"advertLabel", canvas_.texts().get(spoken::kAdvert)},
                                   {"advert", described_.advert},
                                   {"advertPhase", static_cast<int>(described_.advertPhase)},
                                   {"focused", described_.focused},
                                   {"focusShown", described_.focusShown}});
  // The whole text is compared, so a changed saidCount sends the frame again even when `said`
  // reads the same.
  mirrored_ = frame.dump();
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

// A kind outside the enum reaches no canvas call but still draws.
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
  // The order must follow the page's key codes, which start at 1: Use is 7 and takes index 6,
  // Activate.
  static constexpr Canvas::Key kKeys[] = {Canvas::Key::Up,       Canvas::Key::Down, Canvas::Key::Left,
                                          Canvas::Key::Right,    Canvas::Key::Next, Canvas::Key::Previous,
                                          Canvas::Key::Activate, Canvas::Key::Back, Canvas::Key::Hint,
                                          Canvas::Key::Onward};
  int index = static_cast<int>(key) - 1;
  // The code is cast from a plain int sent by the page, so 0 (index -1) or 11 (index 10) can
  // arrive and is ignored.
  if (index < 0 || index >= static_cast<int>(std::size(kKeys))) return;
  canvas_.key(kKeys[index]);
  draw();
}

}  // namespace game
