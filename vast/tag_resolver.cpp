/*
 * Follows an ad tag through its wrappers to one advert, as a chain of callbacks. fetch() requests
 * a tag, answered() turns the response into a document, and tryAd() either finishes an inline ad
 * or fetches the wrapper's tag in turn. Carried travels down the chain with what the wrappers want
 * to hear, and the result comes back through the `then` callbacks to start(), which sends the
 * error beacons and reports to the caller. One deadline covers the whole chain.
 */
#include "vast/tag_resolver.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/web_url.h"

namespace game::vast {

namespace {

using Clock = std::chrono::steady_clock;

// What the wrappers on the way to an ad asked for.
struct Carried {
  std::vector<std::string> impressions;
  std::vector<std::string> errors;
  std::vector<Tracking> tracking;
  std::vector<std::string> clickTracking;
  std::vector<std::string> visited;  // the tags fetched, to catch a loop
  // Comes from the wrapper followed last; the tag's own document may always hold a wrapper.
  bool followWrappers = true;
};

// A failure with the Error URLs that should hear of it.
struct ChainFailure {
  VastFailure failure;
  std::vector<std::string> errors;
};

template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Nobody outside holds it: the callback of the pending request owns a shared_ptr to it, so it
// lives until the chain ends. It must be created by make_shared for shared_from_this() to work.
class Resolution : public std::enable_shared_from_this<Resolution> {
 public:
  Resolution(Fetcher& fetcher, TagRequest request, ResolveDone done)
      : fetcher_(fetcher),
        request_(std::move(request)),
        done_(std::move(done)),
        deadline_(Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(request_.timeLimit))) {}

  void start() {
    fetch(request_.tagUrl, Carried{}, [self = shared_from_this()](std::variant<ResolvedAd, ChainFailure> r) {
      if (r.index() == 0) {
        self->done_(std::move(std::get<0>(r)));
        return;
      }
      ChainFailure& f = std::get<1>(r);
      sendBeacons(self->fetcher_, f.errors, self->request_.unitId, f.failure.code);
      self->done_(std::move(f.failure));
    });
  }

 private:
  using Then = std::function<void(std::variant<ResolvedAd, ChainFailure>)>;

  // Each request gets only the time that is left: with a limit of 5 s and 2 s spent on the first
  // tag, the next has 3 s.
  void fetch(const std::string& tag, Carried carried, const Then& then) {
    double left = std::chrono::duration<double>(deadline_ - Clock::now()).count();
    if (left <= 0) {
      then(ChainFailure{{kWrapperTimeout, "no answer within " + std::to_string(request_.timeLimit) + " s"},
                        carried.errors});
      return;
    }
    // The tag is kept with its macros unfilled. A filled one may hold fresh random digits and
    // would not match when the same tag comes round again.
    carried.visited.push_back(tag);
    std::string url = expandMacros(tag, macroValuesNow(request_.unitId));
    // The extra byte lets a response just over the limit reach parseVast(), which refuses it with
    // its own error code instead of a failed fetch.
    fetcher_.get(url, left, kMaxResponseBytes + 1,
                 [self = shared_from_this(), carried = std::move(carried), then, url](Result<HttpAnswer> answer) {
                   self->answered(url, std::move(answer), carried, then);
                 });
  }

  void answered(const std::string& url, Result<HttpAnswer> answer, const Carried& carried, const Then& then) {
    if (!answer) {
      then(ChainFailure{{kWrapperTimeout, url + ": " + answer.error()}, carried.errors});
      return;
    }
    // Counts as no ad, so a wrapper higher up may fall back to its next ad; the other statuses but
    // 200 do not allow that.
    if (answer->status == 204) {
      then(ChainFailure{{kNoAdAfterWrappers, url + ": no content"}, carried.errors});
      return;
    }
    if (answer->status != 200) {
      then(ChainFailure{{kWrapperTimeout, url + ": HTTP status " + std::to_string(answer->status)}, carried.errors});
      return;
    }
    Outcome<Document> doc = parseVast(answer->body);
    if (!doc) {
      then(ChainFailure{{doc.failure().code, url + ": " + doc.failure().why}, carried.errors});
      return;
    }
    // The document's own Error URLs are used only here, when it has no ad whose errors could be
    // told.
    if (doc.value().ads.empty()) {
      std::vector<std::string> errors = carried.errors;
      append(errors, doc.value().errors);
      then(ChainFailure{{kNoAdAfterWrappers, url + ": no ad"}, std::move(errors)});
      return;
    }
    // Shared with the callback in tryAd(), since a fallback needs the remaining ads after the
    // wrapper's fetch has ended.
    auto shared = std::make_shared<Document>(std::move(doc.value()));
    tryAd(shared, 0, carried, then);
  }

  // Tries the document's ad at `index`; a wrapper that ends in no ad and
  // allows it falls back to the document's next ad.
  void tryAd(const std::shared_ptr<Document>& doc, std::size_t index, const Carried& carried, const Then& then) {
    const AdEntry& ad = doc->ads[index];
    // Works on a copy, so a fallback to the next ad starts from `carried` without this ad's
    // impressions, errors or visited tags.
    Carried next = carried;
    append(next.impressions, ad.impressions);
    append(next.errors, ad.errors);
    if (!ad.wrapper) {
      then(finish(ad, next));
      return;
    }
    if (!carried.followWrappers) {
      then(ChainFailure{{kWrapperError, "a wrapper after one that allows no more"}, next.errors});
      return;
    }
    // `visited` counts the first tag too: the fifth wrapper in a row sees 5 entries and is
    // followed, the sixth sees 6 and is refused.
    if (static_cast<int>(carried.visited.size()) > kMaxWrappers) {
      then(ChainFailure{{kWrapperLimit, "more than " + std::to_string(kMaxWrappers) + " wrappers"}, next.errors});
      return;
    }
    if (std::find(carried.visited.begin(), carried.visited.end(), ad.tagUri) != carried.visited.end()) {
      then(ChainFailure{{kWrapperLimit, "the wrappers loop back to " + ad.tagUri}, next.errors});
      return;
    }
    if (!isWebUrl(ad.tagUri)) {
      then(ChainFailure{{kWrapperError, "a wrapper's VASTAdTagURI is not an http(s) URL"}, next.errors});
      return;
    }
    if (ad.linear) {
      append(next.tracking, ad.linear->tracking);
      append(next.clickTracking, ad.linear->clickTracking);
    }
    if (!request_.video) {
      for (const StaticImage& image : ad.images) append(next.tracking, image.tracking);
    }
    next.followWrappers = ad.followAdditionalWrappers;
    bool fallback = ad.fallbackOnNoAd && index + 1 < doc->ads.size();
    fetch(ad.tagUri, std::move(next),
          [self = shared_from_this(), doc, index, carried, then, fallback](std::variant<ResolvedAd, ChainFailure> r) {
            // Only a chain that ended in no ad falls back; a timeout or a broken document goes up
            // as it is. The Error URLs are told here, because this failure will not reach start().
            if (r.index() == 1 && fallback && std::get<1>(r).failure.code == kNoAdAfterWrappers) {
              sendBeacons(self->fetcher_, std::get<1>(r).errors, self->request_.unitId, kNoAdAfterWrappers);
              self->tryAd(doc, index + 1, carried, then);
              return;
            }
            then(std::move(r));
          });
  }

  // The errors are copied, not moved, because the failures returned below still need them.
  std::variant<ResolvedAd, ChainFailure> finish(const AdEntry& ad, Carried& carried) {
    ResolvedAd out;
    out.video = request_.video;
    out.impressions = std::move(carried.impressions);
    out.errors = carried.errors;
    out.tracking = std::move(carried.tracking);
    out.clickTracking = std::move(carried.clickTracking);
    if (request_.video) {
      if (!ad.linear) return ChainFailure{{kTraffickingError, "the ad has no Linear creative"}, carried.errors};
      const Linear& linear = *ad.linear;
      if (linear.seconds <= 0) return ChainFailure{{kSchemaError, "the Linear has no Duration"}, carried.errors};
      std::optional<MediaFile> file = chooseMediaFile(linear.mediaFiles, request_.player);
      if (!file) return ChainFailure{{kNoSupportedMedia, "no media file this player plays"}, carried.errors};
      out.uri = file->url;
      out.type = file->type;
      out.seconds = linear.seconds;
      // An offset past the end is held to the duration, so 40 s on a 30 s video becomes 30.
      if (linear.skipOffset) out.skipAfter = std::min(linear.seconds, linear.skipOffset->seconds(linear.seconds));
      append(out.tracking, linear.tracking);
      append(out.clickTracking, linear.clickTracking);
      out.clickThrough = linear.clickThrough;
    } else {
      if (ad.images.empty()) return ChainFailure{{kTraffickingError, "the ad has no banner image"}, carried.errors};
      std::optional<StaticImage> image = chooseImage(ad.images, request_.player);
      if (!image) return ChainFailure{{kNoSupportedMedia, "no image this player shows"}, carried.errors};
      out.uri = image->url;
      out.type = image->type;
      append(out.tracking, image->tracking);
      append(out.clickTracking, image->clickTracking);
      out.clickThrough = image->clickThrough;
    }
    return out;
  }

  Fetcher& fetcher_;
  // Must stay declared before deadline_, which the constructor computes from its time limit.
  TagRequest request_;
  ResolveDone done_;
  Clock::time_point deadline_;
};

}  // namespace

void resolveTag(Fetcher& fetcher, TagRequest request, ResolveDone done) {
  std::make_shared<Resolution>(fetcher, std::move(request), std::move(done))->start();
}

void sendBeacons(Fetcher& fetcher, const std::vector<std::string>& urls, const std::string& unitId,
                 std::optional<int> errorCode) {
  for (const std::string& url : urls) {
    if (!isWebUrl(url)) continue;  // beacons go only to http(s)
    // Taken anew for each URL, so two beacons in one batch get their own random digits.
    MacroValues values = macroValuesNow(unitId);
    values.errorCode = errorCode;
    fetcher.ping(expandMacros(url, values));
  }
}

}  // namespace game::vast
