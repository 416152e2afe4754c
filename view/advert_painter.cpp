/*
 * Turns an AdvertView into draw commands and, separately, into tap regions. Painting and mapping
 * walk the same view in the same order, banners first and the full-screen advert last, and share
 * its rectangles and corner constants, so a change to one side must keep the other in step. Within
 * each advert the order of the add calls is the stacking order: shadow, face, words, then an ad
 * server's media.
 */
#include "view/advert_painter.h"

#include <algorithm>
#include <cstdio>

#include "platform/text_keys.h"

namespace game {

namespace {

DrawCommand box(Rect r, Color fill, float radius) {
  DrawCommand c;
  c.rect = r;
  c.fill = fill;
  c.radius = radius;
  return c;
}

DrawCommand text(Rect r, std::string_view s, Color color, float size, bool bold, TextAlign align = TextAlign::Center) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.rect = r;
  c.text = s;
  c.color = color;
  c.size = size;
  c.bold = bold;
  c.align = align;
  return c;
}

constexpr Color kInk{29, 43, 68, 255};
constexpr Color kPaper{255, 251, 235, 255};
constexpr Color kGold{242, 177, 52, 255};
constexpr Color kWhite{244, 241, 232, 255};

constexpr Rect kScreen{0, 0, kCanvasWidth, kCanvasHeight};
constexpr float kBannerRadius = 8;
constexpr Rect kCorner{306, 14, 40, 40};  // the countdown, then the close control
constexpr float kCornerRadius = 20;

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx: "é" is the
// two bytes C3 A9 and counts as 1.
std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

// `text` with its "{n}" replaced by `n`, kept by the list; built on the
// stack, as the countdown changes every second and frames allocate nothing.
std::string_view withNumber(std::string_view text, int n, DrawList& out) {
  // Only the first "{n}" is replaced. A text without one comes back as the same view, with nothing
  // copied.
  const std::size_t at = text.find("{n}");
  if (at == std::string_view::npos) return text;
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", n);
  char line[160];
  const std::string_view parts[] = {text.substr(0, at),
                                    {digits, static_cast<std::size_t>(length)},
                                    text.substr(at + 3)};
  // Each part takes only the room left in `line`, so a long text is cut at 160 bytes: parts of
  // 150, 2 and 20 bytes give 150, 2 and 8.
  std::size_t used = 0;
  for (std::string_view part : parts) {
    const std::size_t take = std::min(part.size(), sizeof line - used);
    std::copy_n(part.data(), take, line + used);
    used += take;
  }
  // `line` and `digits` end with this call, so the list has to keep the characters before a view
  // of them is returned.
  return out.keep({line, used});
}

DrawCommand media(Rect r, const AdvertMedia& m) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Media;
  c.rect = r;
  c.media = m;
  return c;
}

void paintBanner(const BannerOverlay& b, const Texts& texts, DrawList& out) {
  Rect r = b.rect;
  // A shadow two points lower, added first so that the face covers all but its bottom edge.
  out.add(box({r.x, r.y + 2, r.w, r.h}, {0, 0, 0, 90}, kBannerRadius));
  DrawCommand face = box(r, kPaper, kBannerRadius);
  face.border = kGold;
  face.borderWidth = 2;
  out.add(face);
  // The badge grows with a longer word than "AD", and the label moves over.
  const std::string_view badge = texts.get(texts::kAdBadge);
  // Two characters ask for 7 * 2 + 8 = 22 and get the minimum of 28; four get 36.
  const float badgeWidth = std::max(28.0f, 7.0f * static_cast<float>(characters(badge)) + 8);
  out.add(box({r.x + 8, r.y + 15, badgeWidth, 20}, kGold, 4));
  out.add(text({r.x + 8, r.y + 15, badgeWidth, 20}, badge, kInk, 11, true));
  // The badge starts 8 in from the edge and the label 8 after it: a badge of 28 puts the label at
  // 44 and leaves it r.w - 52, with 8 free on the right.
  const float labelX = badgeWidth + 16;
  out.add(text({r.x + labelX, r.y, r.w - labelX - 8, r.h}, bannerText(b, texts), kInk, 15, true, TextAlign::Left));
  // An ad server's image covers the house face, which shows until it is decoded.
  if (!b.media.empty()) out.add(media(r, b.media));
}

void paintFullScreen(const FullScreenOverlay& ad, const Texts& texts, DrawList& out) {
  const bool rewarded = ad.kind == FullScreenOverlay::Kind::RewardedVideo;
  out.add(box(kScreen, {8, 13, 24, 245}, 0));

  if (!ad.media.empty()) {
    // An ad server's video fills the screen, under the countdown and close.
    out.add(media(kScreen, ad.media));
  } else {
    out.add(text({20, 70, 320, 30}, texts.get(rewarded ? texts::kAdRewardedTitle : texts::kAdInterstitialTitle),
                 {159, 179, 209, 255}, 18, false));
    // The "video": a framed screen with a play mark.
    DrawCommand screen = box({30, 130, 300, 300}, {43, 63, 99, 255}, 20);
    screen.border = kGold;
    screen.borderWidth = 3;
    out.add(screen);
    out.add(box({130, 230, 100, 100}, kGold, 50));
    out.add(text({130, 230, 100, 100}, "\u25b6", kInk, 46, true));
    out.add(text({30, 450, 300, 40}, texts.get(texts::kAdNetwork), kWhite, 24, true));
  }

  // A countdown below zero shows as 0, in the line and in the corner alike.
  const int secondsLeft = ad.secondsLeft < 0 ? 0 : ad.secondsLeft;
  const std::string_view line = ad.closable ? texts.get(rewarded ? texts::kAdRewardEarned : texts::kAdThanks)
                                            : withNumber(texts.get(rewarded ? texts::kAdRewardIn : texts::kAdCloseIn),
                                                         secondsLeft, out);
  out.add(text({30, 500, 300, 30}, line, {123, 211, 137, 255}, 20, false));

  const Rect corner = kCorner;
  // Both looks fill the same corner, but mapAdvertOverlay gives it a close region only once the
  // advert is closable.
  if (ad.closable) {
    out.add(box({corner.x, corner.y + 3, corner.w, corner.h}, {0, 0, 0, 120}, kCornerRadius));
    out.add(box(corner, kWhite, kCornerRadius));
    out.add(text(corner, "\u2715", kInk, 22, true));
  } else {
    DrawCommand ring = box(corner, {255, 255, 255, 30}, kCornerRadius);
    ring.border = {255, 255, 255, 120};
    ring.borderWidth = 2;
    out.add(ring);
    out.add(text(corner, withNumber("{n}", secondsLeft, out), kWhite, 18, true));
  }
}

}  // namespace

// An empty label gives the default text even when a labelKey is set. With both, the key is looked
// up and the label goes along with it.
std::string_view bannerText(const BannerOverlay& banner, const Texts& texts) {
  if (banner.label.empty()) return texts.get(texts::kAdBannerDefault);
  return banner.labelKey.empty() ? banner.label : texts.get(banner.labelKey, banner.label);
}

void paintAdvertOverlay(const AdvertView& view, const Texts& texts, DrawList& out) {
  for (const BannerOverlay& b : view.banners) paintBanner(b, texts, out);
  if (view.fullScreen) paintFullScreen(*view.fullScreen, texts, out);
}

void mapAdvertOverlay(const AdvertView& view, HitMap& out) {
  for (const BannerOverlay& b : view.banners) {
    // Even a banner that no tap can open gets a region, so that a tap on it does not reach a
    // control beneath. Each banner's region has the same path.
    out.add(b.media.empty() ? HitRegion::Action::Block : HitRegion::Action::ClickAdvert, b.rect, kBannerRadius,
            "advert/banner");
  }
  if (!view.fullScreen) return;
  // A tap on an ad server's advert is a click on it; a house advert has none.
  out.add(view.fullScreen->media.empty() ? HitRegion::Action::Block : HitRegion::Action::ClickAdvert, kScreen, 0,
          "advert/screen");
  // Added after the screen's region so that it lies above it. During the countdown a tap in the
  // corner falls to the screen's region instead.
  if (view.fullScreen->closable) out.add(HitRegion::Action::CloseAdvert, kCorner, kCornerRadius, kAdvertClosePath);
}

}  // namespace game
