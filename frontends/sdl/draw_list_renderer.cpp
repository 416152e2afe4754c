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
  SDL_Rect canvas{static_cast<int>(std::lround(box_.x)), static_cast<int>(std::lround(box_.y)),
                  static_cast<int>(std::lround(kCanvasWidth * box_.scale)),
                  static_cast<int>(std::lround(kCanvasHeight * box_.scale))};
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // A level's background paints it all anyway: a clear first would cost as
  // much again.
  if (!coversOutput(list, box_, canvas, width, height)) SDL_RenderClear(renderer_);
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
    shapes_.box(r, c.radius * s, sdl(c.fill), sdl(c.border), c.borderWidth * s);
  }
  shapes_.flush();
  shapes_.endFrame();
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
