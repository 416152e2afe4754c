#include "vast/vast_document.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <pugixml.hpp>

namespace game::vast {

namespace {

VastFailure failure(int code, std::string why) { return VastFailure{code, std::move(why)}; }

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// An element's text, its CDATA sections included, trimmed.
std::string textOf(const pugi::xml_node& node) {
  std::string all;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) all += child.value();
  }
  return std::string(trim(all));
}

int intAttribute(const pugi::xml_node& node, const char* name) {
  std::string_view text = trim(node.attribute(name).value());
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 ? value : 0;
}

bool boolAttribute(const pugi::xml_node& node, const char* name, bool fallback) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return fallback;
  std::string_view v = trim(a.value());
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return fallback;
}

void addTexts(const pugi::xml_node& parent, const char* name, std::vector<std::string>& out) {
  for (pugi::xml_node n : parent.children(name)) {
    if (std::string url = textOf(n); !url.empty()) out.push_back(std::move(url));
  }
}

void addTracking(const pugi::xml_node& events, std::vector<Tracking>& out) {
  for (pugi::xml_node t : events.children("Tracking")) {
    std::string url = textOf(t);
    std::string event(trim(t.attribute("event").value()));
    if (!url.empty() && !event.empty()) out.push_back({std::move(event), std::move(url)});
  }
}

std::optional<SkipOffset> parseSkipOffset(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  if (text.back() == '%') {
    double percent = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size() - 1, percent);
    if (ec != std::errc() || end != text.data() + text.size() - 1 || !(percent >= 0 && percent <= 100)) {
      return std::nullopt;
    }
    return SkipOffset{percent, true};
  }
  if (std::optional<double> seconds = parseVastTime(text)) return SkipOffset{*seconds, false};
  return std::nullopt;
}

Linear readLinear(const pugi::xml_node& node) {
  Linear linear;
  if (std::optional<double> d = parseVastTime(textOf(node.child("Duration")))) linear.seconds = *d;
  linear.skipOffset = parseSkipOffset(node.attribute("skipoffset").value());
  for (pugi::xml_node m : node.child("MediaFiles").children("MediaFile")) {
    MediaFile file;
    file.url = textOf(m);
    file.type = trim(m.attribute("type").value());
    file.delivery = trim(m.attribute("delivery").value());
    file.width = intAttribute(m, "width");
    file.height = intAttribute(m, "height");
    file.bitrate = intAttribute(m, "bitrate");
    if (file.bitrate == 0) file.bitrate = intAttribute(m, "maxBitrate");
    if (!file.url.empty()) linear.mediaFiles.push_back(std::move(file));
  }
  addTracking(node.child("TrackingEvents"), linear.tracking);
  pugi::xml_node clicks = node.child("VideoClicks");
  linear.clickThrough = textOf(clicks.child("ClickThrough"));
  addTexts(clicks, "ClickTracking", linear.clickTracking);
  return linear;
}

StaticImage readImage(const pugi::xml_node& node, const char* clickThrough, const char* clickTracking) {
  StaticImage image;
  pugi::xml_node resource = node.child("StaticResource");
  image.url = textOf(resource);
  image.type = trim(resource.attribute("creativeType").value());
  image.width = intAttribute(node, "width");
  image.height = intAttribute(node, "height");
  addTracking(node.child("TrackingEvents"), image.tracking);
  image.clickThrough = textOf(node.child(clickThrough));
  addTexts(node, clickTracking, image.clickTracking);
  return image;
}

void readCreatives(const pugi::xml_node& ad, AdEntry& entry) {
  for (pugi::xml_node creative : ad.child("Creatives").children("Creative")) {
    if (pugi::xml_node linear = creative.child("Linear"); linear && !entry.linear) entry.linear = readLinear(linear);
    if (pugi::xml_node nonLinearAds = creative.child("NonLinearAds")) {
      for (pugi::xml_node n : nonLinearAds.children("NonLinear")) {
        StaticImage image = readImage(n, "NonLinearClickThrough", "NonLinearClickTracking");
        // The block's tracking (creativeView among them) belongs to each of its adverts.
        addTracking(nonLinearAds.child("TrackingEvents"), image.tracking);
        if (!image.url.empty()) entry.images.push_back(std::move(image));
      }
    }
    for (pugi::xml_node c : creative.child("CompanionAds").children("Companion")) {
      StaticImage image = readImage(c, "CompanionClickThrough", "CompanionClickTracking");
      if (!image.url.empty()) entry.images.push_back(std::move(image));
    }
  }
}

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

// Deeper nesting than any VAST document needs means the text is not one.
bool tooDeep(const pugi::xml_node& root) {
  std::vector<std::pair<pugi::xml_node, int>> stack{{root, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (depth > kMaxElementDepth) return true;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_element) stack.emplace_back(child, depth + 1);
    }
  }
  return false;
}

bool hasDoctype(std::string_view text) {
  static constexpr std::string_view kDoctype = "<!doctype";
  for (std::size_t at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 2)) {
    std::string_view rest = text.substr(at, kDoctype.size());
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

std::optional<double> parseVastTime(std::string_view text) {
  text = trim(text);
  int h = 0, m = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(p, end, h);
  if (e1 != std::errc() || p1 == end || *p1 != ':') return std::nullopt;
  auto [p2, e2] = std::from_chars(p1 + 1, end, m);
  if (e2 != std::errc() || p2 - p1 != 3 || p2 == end || *p2 != ':' || m > 59) return std::nullopt;
  double s = 0;
  auto [p3, e3] = std::from_chars(p2 + 1, end, s, std::chars_format::fixed);
  if (e3 != std::errc() || p3 != end || p3 - p2 < 3 || !(s >= 0 && s < 60) || h < 0) return std::nullopt;
  return h * 3600.0 + m * 60.0 + s;
}

Outcome<Document> parseVast(std::string_view text) {
  if (text.size() > kMaxResponseBytes) return failure(kXmlParseError, "the response is larger than 256 KB");
  // pugixml never loads a DTD or an external entity; a document that
  // declares one is refused outright rather than read without it.
  if (hasDoctype(text)) return failure(kXmlParseError, "the response declares a DOCTYPE");
  pugi::xml_document xml;
  pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype,
                                                  pugi::encoding_utf8);
  if (!parsed) {
    return failure(kXmlParseError, std::string("not well-formed XML (") + parsed.description() + " at byte " +
                                       std::to_string(parsed.offset) + ")");
  }
  if (tooDeep(xml)) return failure(kXmlParseError, "the XML nests deeper than " + std::to_string(kMaxElementDepth));
  pugi::xml_node root = xml.document_element();
  if (std::string_view(root.name()) != "VAST") return failure(kSchemaError, "the root element is not VAST");
  Document doc;
  doc.version = trim(root.attribute("version").value());
  if (!supportedVersion(doc.version)) {
    return failure(kVersionNotSupported, "VAST version \"" + doc.version + "\" is not 2.0 to 4.2");
  }
  addTexts(root, "Error", doc.errors);
  for (pugi::xml_node ad : root.children("Ad")) {
    AdEntry entry;
    pugi::xml_node body = ad.child("InLine");
    if (!body) {
      body = ad.child("Wrapper");
      if (!body) continue;
      entry.wrapper = true;
      entry.tagUri = textOf(body.child("VASTAdTagURI"));
      entry.followAdditionalWrappers = boolAttribute(body, "followAdditionalWrappers", true);
      entry.fallbackOnNoAd = boolAttribute(body, "fallbackOnNoAd", true);
    }
    addTexts(body, "Impression", entry.impressions);
    addTexts(body, "Error", entry.errors);
    readCreatives(body, entry);
    doc.ads.push_back(std::move(entry));
  }
  return doc;
}

}  // namespace game::vast
