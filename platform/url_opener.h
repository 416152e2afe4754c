#pragma once
// Opens an advert's click-through in the system's browser (a new tab on the
// page). Callers pass only http and https URLs.
#include <string>

namespace game {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& url) = 0;
};

}  // namespace game
