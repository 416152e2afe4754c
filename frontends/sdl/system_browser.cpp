#include "frontends/sdl/system_browser.h"

#include <SDL.h>

#include "platform/web_url.h"

namespace game {

void SystemBrowser::open(const std::string& url) {
  // The client checks every click-through already; a desktop handler must
  // never be handed a file: or custom-scheme address even so.
  if (!isWebUrl(url)) {
    warnings_.warn("warning: an advert's click-through is not an http(s) address; nothing opened");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    warnings_.warn(std::string("warning: could not open the advert's page in a browser: ") + SDL_GetError());
  }
}

}  // namespace game
