#pragma once
// The opener of a run without a browser to open: it keeps the click-throughs
// it was asked to open, in order, for the console and the tests to see.
#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace game {

class KeptUrls final : public UrlOpener {
 public:
  void open(const std::string& url) override { urls.push_back(url); }
  std::vector<std::string> urls;
};

}  // namespace game
