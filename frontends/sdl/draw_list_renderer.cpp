#include "frontends/sdl/draw_list_renderer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr SDL_Color kBars{9, 14, 26, 255};

SDL_Color sdl(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(renderer), shapes_(renderer), media_(renderer) {}

void DrawListRenderer::render(const DrawList& list, int outputWidth, int outputHeight) {
  render(list, Letterbox::fit(outputWidth, outputHeight));
}

void DrawListRenderer::render(const DrawList& list, const Letterbox& box) {
  box_ = box;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
  SDL_RenderClear(renderer_);
  SDL_Rect canvas{static_cast<int>(std::lround(box_.x)), static_cast<int>(std::lround(box_.y)),
                  static_cast<int>(std::lround(kCanvasWidth * box_.scale)),
                  static_cast<int>(std::lround(kCanvasHeight * box_.scale))};
  SDL_RenderSetClipRect(renderer_, &canvas);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  const float s = box_.scale;
  for (const DrawCommand& c : list.commands()) {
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
    if (c.fill.a) shapes_.fill(r, c.radius * s, sdl(c.fill));
    if (c.border.a && c.borderWidth > 0) shapes_.outline(r, c.radius * s, c.borderWidth * s, sdl(c.border));
  }
  shapes_.flush();
  texts_.endFrame();
  media_.endFrame();
}

void DrawListRenderer::drawText(const DrawCommand& c) {
  const float s = box_.scale;
  SDL_FRect r{box_.x + c.rect.x * s, box_.y + c.rect.y * s, c.rect.w * s, c.rect.h * s};
  int size = static_cast<int>(std::lround(c.size * s));
  // A little room on each side, so a long number never touches its edges.
  float inset = std::min(4 * s, r.w * 0.06f);
  int room = static_cast<int>(r.w - 2 * inset);
  const TextCache::Text* t = texts_.get(c.text, size, c.bold, sdl(c.color), std::max(room, 1));
  if (!t) return;
  float x = r.x + (r.w - static_cast<float>(t->width)) / 2;
  if (c.align == TextAlign::Left) x = r.x;
  if (c.align == TextAlign::Right) x = r.x + r.w - static_cast<float>(t->width);
  float y = r.y + (r.h - static_cast<float>(t->height)) / 2;
  SDL_FRect dest{std::round(x), std::round(y), static_cast<float>(t->width), static_cast<float>(t->height)};
  SDL_SetTextureAlphaMod(t->texture, c.color.a);
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dest);
}

}  // namespace game
