#pragma once
// The window's click-throughs open in the player's own browser (SDL asks the
// desktop to open the address). Only http and https addresses are passed on.
#include <string>

#include "platform/url_opener.h"
#include "platform/warnings.h"

namespace game {

class SystemBrowser final : public UrlOpener {
 public:
  explicit SystemBrowser(Warnings& warnings) : warnings_(warnings) {}
  void open(const std::string& url) override;

 private:
  Warnings& warnings_;
};

}  // namespace game
