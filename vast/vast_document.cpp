/*
 * Reads a VAST response into a Document of ads. parseVast() refuses oversized, DOCTYPE-bearing and
 * unsupported input first, then walks the XML tree, and the small readers above it fill in
 * creatives, tracking and links. Failures of the whole document carry a VAST error code, while bad
 * details are tolerated: an unreadable number or time falls back to a default and an entry without
 * a URL is left out. Whether the ads can be used is for the caller to decide.
 */
#include "vast/vast_document.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "vast/xml_tree.h"

namespace game::vast {

namespace {

VastFailure failure(int code, std::string why) { return VastFailure{code, std::move(why)}; }

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// An element's text, its CDATA sections included, trimmed; "" without one.
std::string textOf(const XmlElement* node) { return node ? std::string(trim(node->text)) : std::string(); }

// The view points into the attribute's own string, so it must not outlive the node. A missing
// attribute and an empty one look the same here; boolAttribute() therefore asks the node itself.
std::string_view attributeOf(const XmlElement& node, std::string_view name) {
  const std::string* value = node.attribute(name);
  return value ? trim(*value) : std::string_view();
}

// The children of `parent` called `name`, in order.
template <class F>
void eachChild(const XmlElement* parent, std::string_view name, F&& f) {
  if (!parent) return;
  for (const XmlElement& c : parent->children) {
    if (c.name == name) f(c);
  }
}

const XmlElement* childOf(const XmlElement* node, std::string_view name) { return node ? node->child(name) : nullptr; }

// Gives 0 for a value that is missing, negative, too large for an int or followed by other text:
// "640" is 640, but "640px" is 0.
int intAttribute(const XmlElement& node, std::string_view name) {
  std::string_view text = attributeOf(node, name);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 ? value : 0;
}

// The match is exact, so "TRUE" or "yes" gives the fallback.
bool boolAttribute(const XmlElement& node, std::string_view name, bool fallback) {
  if (!node.attribute(name)) return fallback;
  std::string_view v = attributeOf(node, name);
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return fallback;
}

void addTexts(const XmlElement& parent, std::string_view name, std::vector<std::string>& out) {
  eachChild(&parent, name, [&](const XmlElement& n) {
    if (std::string url = textOf(&n); !url.empty()) out.push_back(std::move(url));
  });
}

// Entries without an event name or a URL are dropped, as they could never be sent.
void addTracking(const XmlElement* events, std::vector<Tracking>& out) {
  eachChild(events, "Tracking", [&](const XmlElement& t) {
    std::string url = textOf(&t);
    std::string event(attributeOf(t, "event"));
    if (!url.empty() && !event.empty()) out.push_back({std::move(event), std::move(url)});
  });
}

// A decimal number with no exponent ("12", "-0.5", "2."), the whole text;
// nullopt for anything else. (The page's C++ library reads no floating point
// with from_chars.)
std::optional<double> decimal(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  double digits = 0, scale = 1;
  bool any = false, point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Digits on both sides of the point build one whole number, and scale counts the places:
      // "12.5" gives 125 and 10, so 12.5.
      digits = digits * 10 + (c - '0');
      if (point) scale *= 10;
      any = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses "", "-" and ".", which hold no digit.
  if (!any) return std::nullopt;
  return (negative ? -digits : digits) / scale;
}

// "25%" is kept as a share and "00:00:05" as 5 seconds, because the duration is needed to turn a
// share into seconds. Unreadable text means no offset, so the video simply cannot be skipped.
std::optional<SkipOffset> parseSkipOffset(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  if (text.back() == '%') {
    std::optional<double> percent = decimal(text.substr(0, text.size() - 1));
    // Written as a negated range, so a value that is not a number fails as well.
    if (!percent || !(*percent >= 0 && *percent <= 100)) return std::nullopt;
    return SkipOffset{*percent, true};
  }
  if (std::optional<double> seconds = parseVastTime(text)) return SkipOffset{*seconds, false};
  return std::nullopt;
}

Linear readLinear(const XmlElement& node) {
  Linear linear;
  if (std::optional<double> d = parseVastTime(textOf(node.child("Duration")))) linear.seconds = *d;
  linear.skipOffset = parseSkipOffset(attributeOf(node, "skipoffset"));
  eachChild(childOf(&node, "MediaFiles"), "MediaFile", [&](const XmlElement& m) {
    MediaFile file;
    file.url = textOf(&m);
    file.type = attributeOf(m, "type");
    file.delivery = attributeOf(m, "delivery");
    file.width = intAttribute(m, "width");
    file.height = intAttribute(m, "height");
    file.bitrate = intAttribute(m, "bitrate");
    // Files that give a range of bitrates are judged by its upper end.
    if (file.bitrate == 0) file.bitrate = intAttribute(m, "maxBitrate");
    if (!file.url.empty()) linear.mediaFiles.push_back(std::move(file));
  });
  addTracking(node.child("TrackingEvents"), linear.tracking);
  const XmlElement* clicks = node.child("VideoClicks");
  linear.clickThrough = textOf(childOf(clicks, "ClickThrough"));
  if (clicks) addTexts(*clicks, "ClickTracking", linear.clickTracking);
  return linear;
}

// NonLinear and Companion differ only in the names of their click elements, which the caller
// passes in.
StaticImage readImage(const XmlElement& node, std::string_view clickThrough, std::string_view clickTracking) {
  StaticImage image;
  const XmlElement* resource = node.child("StaticResource");
  image.url = textOf(resource);
  if (resource) image.type = attributeOf(*resource, "creativeType");
  image.width = intAttribute(node, "width");
  image.height = intAttribute(node, "height");
  addTracking(node.child("TrackingEvents"), image.tracking);
  image.clickThrough = textOf(node.child(clickThrough));
  addTexts(node, clickTracking, image.clickTracking);
  return image;
}

void readCreatives(const XmlElement& ad, AdEntry& entry) {
  eachChild(ad.child("Creatives"), "Creative", [&](const XmlElement& creative) {
    // Only the first Linear counts; later ones are ignored. Images, by contrast, are gathered from
    // all creatives in document order, which matters because chooseImage() takes the first that
    // fits.
    if (const XmlElement* linear = creative.child("Linear"); linear && !entry.linear) {
      entry.linear = readLinear(*linear);
    }
    if (const XmlElement* nonLinearAds = creative.child("NonLinearAds")) {
      eachChild(nonLinearAds, "NonLinear", [&](const XmlElement& n) {
        StaticImage image = readImage(n, "NonLinearClickThrough", "NonLinearClickTracking");
        // The block's tracking (creativeView among them) belongs to each of its adverts.
        addTracking(nonLinearAds->child("TrackingEvents"), image.tracking);
        if (!image.url.empty()) entry.images.push_back(std::move(image));
      });
    }
    eachChild(creative.child("CompanionAds"), "Companion", [&](const XmlElement& c) {
      StaticImage image = readImage(c, "CompanionClickThrough", "CompanionClickTracking");
      if (!image.url.empty()) entry.images.push_back(std::move(image));
    });
  });
}

// Accepts 2.0 to 4.2 by comparing major * 10 + minor: "3" gives 30 and "4.1.1" gives 41, while
// "4.3" gives 43 and is refused. The minor number must stay below 10, or "2.10" would pass for
// 3.0.
bool supportedVersion(std::string_view version) {
  version = trim(version);
  int major = 0, minor = 0;
  auto [dot, e1] = std::from_chars(version.data(), version.data() + version.size(), major);
  if (e1 != std::errc()) return false;
  if (dot != version.data() + version.size()) {
    if (*dot != '.') return false;
    auto [end, e2] = std::from_chars(dot + 1, version.data() + version.size(), minor);
    if (e2 != std::errc()) return false;
    // A patch number ("4.1.1") is still the minor version it patches.
    if (end != version.data() + version.size() && *end != '.') return false;
  }
  // Checked apart before they are combined: a long number must not wrap round.
  if (major < 2 || major > 4 || minor < 0 || minor > 9) return false;
  return major * 10 + minor >= 20 && major * 10 + minor <= 42;
}

// Compares without regard to case at each "<!", moving past comments and CDATA openings. It does
// not parse, so the word inside a comment or CDATA section also counts.
bool hasDoctype(std::string_view text) {
  static constexpr std::string_view kDoctype = "<!doctype";
  for (std::size_t at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 2)) {
    std::string_view rest = text.substr(at, kDoctype.size());
    // Too little text is left for a match, and later positions have even less.
    if (rest.size() < kDoctype.size()) return false;
    bool same = true;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      char c = rest[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = same && c == kDoctype[i];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

// Reads hours:minutes:seconds with an optional fraction: "00:01:30.5" gives 0 + 60 + 30.5 = 90.5.
// Unlike the hours, the minutes and seconds have a fixed least width, and text that does not fit
// gives nullopt.
std::optional<double> parseVastTime(std::string_view text) {
  text = trim(text);
  int h = 0, m = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(p, end, h);
  if (e1 != std::errc() || p1 == end || *p1 != ':') return std::nullopt;
  auto [p2, e2] = std::from_chars(p1 + 1, end, m);
  // p1 stands on the first colon, so a distance of 3 means exactly two characters of minutes.
  if (e2 != std::errc() || p2 - p1 != 3 || p2 == end || *p2 != ':' || m > 59) return std::nullopt;
  std::optional<double> s = decimal(std::string_view(p2 + 1, static_cast<std::size_t>(end - p2 - 1)));
  // p2 stands on the second colon, so at least two characters must follow: "00:00:5" is refused.
  if (!s || end - p2 < 3 || !(*s >= 0 && *s < 60) || h < 0) return std::nullopt;
  return h * 3600.0 + m * 60.0 + *s;
}

Outcome<Document> parseVast(std::string_view text) {
  // A response of exactly the limit is still read.
  if (text.size() > kMaxResponseBytes) return failure(kXmlParseError, "the response is larger than 256 KB");
  // No DTD is ever read, nor an entity it declares: a document that has one
  // is refused outright, before either XML parser sees it.
  if (hasDoctype(text)) return failure(kXmlParseError, "the response declares a DOCTYPE");
  Outcome<XmlElement> xml = parseXmlTree(text);
  if (!xml) return xml.failure();
  const XmlElement& root = xml.value();
  if (root.name != "VAST") return failure(kSchemaError, "the root element is not VAST");
  Document doc;
  doc.version = attributeOf(root, "version");
  if (!supportedVersion(doc.version)) {
    return failure(kVersionNotSupported, "VAST version \"" + doc.version + "\" is not 2.0 to 4.2");
  }
  // Kept apart from the ads' own errors, for a document that turns out to hold no ad. An empty
  // document is a success here, and the resolver reports it.
  addTexts(root, "Error", doc.errors);
  eachChild(&root, "Ad", [&](const XmlElement& ad) {
    AdEntry entry;
    const XmlElement* body = ad.child("InLine");
    if (!body) {
      body = ad.child("Wrapper");
      // An Ad with neither InLine nor Wrapper is skipped without failing the document.
      if (!body) return;
      entry.wrapper = true;
      entry.tagUri = textOf(body->child("VASTAdTagURI"));
      // Both switches count as true when absent, so a plain wrapper may lead to another and may
      // fall back.
      entry.followAdditionalWrappers = boolAttribute(*body, "followAdditionalWrappers", true);
      entry.fallbackOnNoAd = boolAttribute(*body, "fallbackOnNoAd", true);
    }
    addTexts(*body, "Impression", entry.impressions);
    addTexts(*body, "Error", entry.errors);
    readCreatives(*body, entry);
    doc.ads.push_back(std::move(entry));
  });
  return doc;
}

}  // namespace game::vast
