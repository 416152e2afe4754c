#include "frontends/sdl/draw_list_renderer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr SDL_Color kBars{9, 14, 26, 255};

SDL_Color sdl(Color c) { return {c.r, c.g, c.b, c.a}; }

// Whether the list's first box, a plain opaque rectangle on whole pixels,
// covers every pixel of the output: then nothing needs clearing first.
bool coversOutput(const DrawList& list, const Letterbox& box, const SDL_Rect& canvas, int width, int height) {
  if (list.commands().empty() || canvas.x > 0 || canvas.y > 0 || canvas.x + canvas.w < width ||
      canvas.y + canvas.h < height) {
    return false;
  }
  const DrawCommand& c = list.commands().front();
  if (c.kind != DrawCommand::Kind::Box || c.fill.a != 255 || c.radius != 0 || (c.border.a && c.borderWidth > 0)) {
    return false;
  }
  const float x0 = box.x + c.rect.x * box.scale, y0 = box.y + c.rect.y * box.scale;
  const float x1 = x0 + c.rect.w * box.scale, y1 = y0 + c.rect.h * box.scale;
  auto whole = [](float v) { return v == std::floor(v); };
  return whole(x0) && whole(y0) && whole(x1) && whole(y1) && x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(width) &&
         y1 >= static_cast<float>(height);
}

// Whether two commands draw the same picture. A Media command never is the
// same: its picture may move on while nothing in the list does.
bool samePicture(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && a.kind != DrawCommand::Kind::Media && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
         a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.fill == b.fill && a.border == b.border &&
         a.borderWidth == b.borderWidth && a.radius == b.radius && a.text == b.text && a.color == b.color &&
         a.size == b.size && a.align == b.align && a.bold == b.bold;
}

bool samePlace(const Letterbox& a, const Letterbox& b) { return a.scale == b.scale && a.x == b.x && a.y == b.y; }

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, Uint32 outputFormat, FontFaces* faces)
    : renderer_(renderer), texts_(renderer, faces), shapes_(renderer), media_(renderer), format_(outputFormat) {
  if (format_ == SDL_PIXELFORMAT_UNKNOWN && SDL_RenderGetWindow(renderer_)) {
    format_ = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer_));
  }
  if (!SDL_RenderTargetSupported(renderer_)) format_ = SDL_PIXELFORMAT_UNKNOWN;
  if (format_ != SDL_PIXELFORMAT_UNKNOWN) SDL_AddEventWatch(&DrawListRenderer::onEvent, this);
}

DrawListRenderer::~DrawListRenderer() {
  SDL_DelEventWatch(&DrawListRenderer::onEvent, this);
  if (layer_) SDL_DestroyTexture(layer_);
}

int DrawListRenderer::onEvent(void* self, SDL_Event* event) {
  // The renderer lost what its targets held (a graphics device reset, say).
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
    static_cast<DrawListRenderer*>(self)->targetsLost_ = true;
  }
  return 0;
}

void DrawListRenderer::render(const DrawList& list, int outputWidth, int outputHeight) {
  render(list, Letterbox::fit(outputWidth, outputHeight));
}

void DrawListRenderer::render(const DrawList& list, const Letterbox& box) {
  box_ = box;
  canvas_ = {static_cast<int>(std::lround(box_.x)), static_cast<int>(std::lround(box_.y)),
             static_cast<int>(std::lround(kCanvasWidth * box_.scale)),
             static_cast<int>(std::lround(kCanvasHeight * box_.scale))};
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (targetsLost_.exchange(false) || width != layerWidth_ || height != layerHeight_ || !samePlace(box_, layerBox_)) {
    dropLayer();
    layerWidth_ = width, layerHeight_ = height, layerBox_ = box_;
  }
  const std::vector<DrawCommand>& commands = list.commands();
  const std::size_t still = static_cast<std::size_t>(
      std::find_if(commands.begin(), commands.end(),
                   [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Media; }) -
      commands.begin());
  // A first frame, or one unlike the last, is drawn whole: the layer pays
  // once the next one shows what stays.
  redrawn_ = 0;
  if (!remembered_.empty() && updateLayer(list, still, width, height)) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    setCanvasClip();
    layered_ = still;
  } else {
    layerShown_ = false;
    clear(list, width, height);
    layered_ = 0;
  }
  draw(list, layered_, commands.size());
  shapes_.flush();
  shapes_.endFrame();
  texts_.endFrame();
  media_.endFrame();
  remember(list, still);
}

bool DrawListRenderer::updateLayer(const DrawList& list, std::size_t end, int width, int height) {
  if (width <= 0 || height <= 0) return false;  // a window folded away
  const std::vector<DrawCommand>& commands = list.commands();
  const std::size_t was = remembered_.size();
  std::size_t same = 0;
  while (same < std::min(end, was) && samePicture(commands[same], remembered_[same])) ++same;
  const bool repeated = same == was && end == was;
  if (layerShown_ && repeated) return true;
  // A list unlike the last one (a new scene) is drawn whole, as a first
  // frame is: the layer is drawn afresh only for one the last frame showed
  // too, which is likely to stay.
  const bool appended = layerShown_ && same == was, changedInPlace = layerShown_ && end == was;
  if (!appended && !changedInPlace && !repeated) return false;
  if (!layer_) {
    layer_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!layer_) {
      format_ = SDL_PIXELFORMAT_UNKNOWN;  // not tried again each frame
      return false;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerShown_ = false;
  }
  if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
  if (appended) {
    // Commands added at the end: drawn over what the layer shows.
    setCanvasClip();
    draw(list, was, end);
  } else if (changedInPlace) {
    patchLayer(list, same, end);
  } else {
    clear(list, width, height);
    draw(list, 0, end);
  }
  shapes_.flush();
  SDL_SetRenderTarget(renderer_, nullptr);
  layerShown_ = true;
  return true;
}

void DrawListRenderer::patchLayer(const DrawList& list, std::size_t from, std::size_t end) {
  const std::vector<DrawCommand>& commands = list.commands();
  SDL_Rect dirty{0, 0, 0, 0};
  auto add = [&dirty](const SDL_Rect& r) {
    if (SDL_RectEmpty(&dirty)) {
      dirty = r;
    } else if (!SDL_RectEmpty(&r)) {
      SDL_UnionRect(&dirty, &r, &dirty);
    }
  };
  for (std::size_t i = from; i < end; ++i) {
    if (samePicture(commands[i], remembered_[i])) continue;
    add(rememberedBounds_[i]);
    rememberedBounds_[i] = bounds(commands[i]);  // where it draws now
    add(rememberedBounds_[i]);
  }
  SDL_Rect clip;
  if (!SDL_IntersectRect(&dirty, &canvas_, &clip)) return;
  // The bars' colour first, as a clear leaves it; then every command that
  // reaches there, in order, each cut to the changed pixels.
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
  SDL_RenderFillRect(renderer_, &clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (std::size_t i = 0; i < end; ++i) {
    if (SDL_HasIntersection(&rememberedBounds_[i], &clip)) draw(list, i, i + 1);
  }
}

void DrawListRenderer::clear(const DrawList& list, int width, int height) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
  // A level's background paints it all anyway: a clear first would cost as
  // much again.
  if (!coversOutput(list, box_, canvas_, width, height)) SDL_RenderClear(renderer_);
  setCanvasClip();
}

void DrawListRenderer::setCanvasClip() {
  SDL_RenderSetClipRect(renderer_, &canvas_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void DrawListRenderer::draw(const DrawList& list, std::size_t from, std::size_t to) {
  const float s = box_.scale;
  for (std::size_t i = from; i < to; ++i) {
    const DrawCommand& c = list.commands()[i];
    ++redrawn_;
    if (c.kind == DrawCommand::Kind::Text) {
      shapes_.flush();
      drawText(c);
      continue;
    }
    SDL_FRect r{box_.x + c.rect.x * s, box_.y + c.rect.y * s, c.rect.w * s, c.rect.h * s};
    if (c.kind == DrawCommand::Kind::Media) {
      shapes_.flush();  // over the boxes before it
      media_.draw(c.media, r);
      continue;
    }
    shapes_.box(r, c.radius * s, sdl(c.fill), sdl(c.border), c.borderWidth * s);
  }
}

SDL_Rect DrawListRenderer::bounds(const DrawCommand& c) {
  const float s = box_.scale;
  SDL_FRect r{box_.x + c.rect.x * s, box_.y + c.rect.y * s, c.rect.w * s, c.rect.h * s};
  // A text may stand out of its rect (a tall font in a low one).
  if (c.kind == DrawCommand::Kind::Text && !placeText(c, r)) return {0, 0, 0, 0};
  // Two pixels round: a box's edge fades over one, placed half a pixel off.
  const int x0 = static_cast<int>(std::floor(r.x)) - 2, y0 = static_cast<int>(std::floor(r.y)) - 2;
  const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 2, y1 = static_cast<int>(std::ceil(r.y + r.h)) + 2;
  return {x0, y0, x1 - x0, y1 - y0};
}

void DrawListRenderer::remember(const DrawList& list, std::size_t end) {
  remembered_.clear();
  rememberedBounds_.clear();
  rememberedTexts_.clear();
  if (format_ == SDL_PIXELFORMAT_UNKNOWN) return;
  for (std::size_t i = 0; i < end; ++i) {
    const DrawCommand& c = list.commands()[i];
    remembered_.push_back(c);
    remembered_.back().media = {};
    rememberedBounds_.push_back(bounds(c));
    rememberedTexts_.append(c.text);
  }
  // The views are set once every text is in: appending may move the buffer.
  std::string_view texts = rememberedTexts_;
  for (DrawCommand& c : remembered_) {
    const std::size_t size = c.text.size();
    c.text = texts.substr(0, size);
    texts.remove_prefix(size);
  }
}

void DrawListRenderer::dropLayer() {
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layerShown_ = false;
  remembered_.clear();
  rememberedBounds_.clear();
  rememberedTexts_.clear();
}

const TextCache::Text* DrawListRenderer::placeText(const DrawCommand& c, SDL_FRect& dest) {
  const float s = box_.scale;
  SDL_FRect r{box_.x + c.rect.x * s, box_.y + c.rect.y * s, c.rect.w * s, c.rect.h * s};
  int size = static_cast<int>(std::lround(c.size * s));
  // A little room on each side, so a long number never touches its edges.
  float inset = std::min(4 * s, r.w * 0.06f);
  int room = static_cast<int>(r.w - 2 * inset);
  const TextCache::Text* t = texts_.get(c.text, size, c.bold, sdl(c.color), std::max(room, 1));
  if (!t) return nullptr;
  float x = r.x + (r.w - static_cast<float>(t->width)) / 2;
  if (c.align == TextAlign::Left) x = r.x;
  if (c.align == TextAlign::Right) x = r.x + r.w - static_cast<float>(t->width);
  float y = r.y + (r.h - static_cast<float>(t->height)) / 2;
  dest = {std::round(x), std::round(y), static_cast<float>(t->width), static_cast<float>(t->height)};
  return t;
}

void DrawListRenderer::drawText(const DrawCommand& c) {
  SDL_FRect dest;
  const TextCache::Text* t = placeText(c, dest);
  if (!t) return;
  SDL_SetTextureAlphaMod(t->texture, c.color.a);
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dest);
}

}  // namespace game
