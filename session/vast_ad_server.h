#pragma once
// The ad server behind units that have a VAST ad tag: each request resolves
// the unit's tag (wrappers and all) through the fetcher, and the advert it
// ends in reports what the player saw to the ad server's beacons.
#include <cstddef>
#include <string_view>

#include "house_ads/ad_server.h"
#include "house_ads/settings_file.h"
#include "platform/fetcher.h"
#include "platform/url_opener.h"
#include "vast/media_choice.h"

namespace game {

class VastAdServer final : public AdServer {
 public:
  // `fetcher` and `opener` outlive the server.
  VastAdServer(AdTags tags, Fetcher& fetcher, UrlOpener& opener, vast::PlayerAbilities player = {});

  bool serves(Slot slot) const override { return !tagOf(slot).empty(); }
  void request(Slot slot, std::string_view unitId, Answer answer) override;
  void deliver() override { fetcher_.deliver(); }
  bool waiting() const override { return waiting_ > 0; }

 private:
  const std::string& tagOf(Slot slot) const;

  AdTags tags_;
  Fetcher& fetcher_;
  UrlOpener& opener_;
  vast::PlayerAbilities player_;
  std::size_t waiting_ = 0;
};

}  // namespace game
