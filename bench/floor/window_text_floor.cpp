// The least a window that shows a text costs: the window floor
// (window_floor.cpp), plus the font library, the game's bold face and one
// line of the splash's title drawn with it. Timed beside the game's cold
// start, it shows what the font library alone adds to a window's start.
#include <SDL.h>
#include <SDL_ttf.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 640,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  // The game's bold face (frontends/sdl/font_faces.h).
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 56);
  if (!renderer || !font) return 1;
  SDL_Surface* title = TTF_RenderUTF8_Blended(font, "TapSum", SDL_Color{0xf2, 0xb1, 0x34, 255});
  SDL_Texture* texture = title ? SDL_CreateTextureFromSurface(renderer, title) : nullptr;
  if (!texture) return 1;
  SDL_SetRenderDrawColor(renderer, 29, 43, 68, 255);
  SDL_RenderClear(renderer);
  SDL_Rect at{(360 - title->w) / 2, 64, title->w, title->h};
  SDL_RenderCopy(renderer, texture, nullptr, &at);
  SDL_RenderPresent(renderer);
  for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(title);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
