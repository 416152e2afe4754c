#include "view/advert_painter.h"

#include <cstdio>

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

DrawCommand media(Rect r, const AdvertMedia& m) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Media;
  c.rect = r;
  c.media = m;
  return c;
}

void paintBanner(const BannerOverlay& b, DrawList& out) {
  Rect r = b.rect;
  out.add(box({r.x, r.y + 2, r.w, r.h}, {0, 0, 0, 90}, kBannerRadius));
  DrawCommand face = box(r, kPaper, kBannerRadius);
  face.border = kGold;
  face.borderWidth = 2;
  out.add(face);
  out.add(box({r.x + 8, r.y + 15, 28, 20}, kGold, 4));
  out.add(text({r.x + 8, r.y + 15, 28, 20}, "AD", kInk, 11, true));
  std::string_view label = b.label.empty() ? std::string_view("tapsum: more puzzles every day!") : b.label;
  out.add(text({r.x + 44, r.y, r.w - 52, r.h}, label, kInk, 15, true, TextAlign::Left));
  // An ad server's image covers the house face, which shows until it is decoded.
  if (!b.media.empty()) out.add(media(r, b.media));
}

void paintFullScreen(const FullScreenOverlay& ad, DrawList& out) {
  const bool rewarded = ad.kind == FullScreenOverlay::Kind::RewardedVideo;
  out.add(box(kScreen, {8, 13, 24, 245}, 0));

  if (!ad.media.empty()) {
    // An ad server's video fills the screen, under the countdown and close.
    out.add(media(kScreen, ad.media));
  } else {
    out.add(text({20, 70, 320, 30}, rewarded ? "Rewarded video" : "Advert", {159, 179, 209, 255}, 18, false));
    // The "video": a framed screen with a play mark.
    DrawCommand screen = box({30, 130, 300, 300}, {43, 63, 99, 255}, 20);
    screen.border = kGold;
    screen.borderWidth = 3;
    out.add(screen);
    out.add(box({130, 230, 100, 100}, kGold, 50));
    out.add(text({130, 230, 100, 100}, "\u25b6", kInk, 46, true));
    out.add(text({30, 450, 300, 40}, "tapsum house ads", kWhite, 24, true));
  }

  char line[64];
  if (ad.closable) {
    std::snprintf(line, sizeof line, "%s", rewarded ? "Reward earned!" : "Thanks for watching");
  } else {
    std::snprintf(line, sizeof line, rewarded ? "Reward in %d s" : "You can close it in %d s",
                  ad.secondsLeft < 0 ? 0 : ad.secondsLeft);
  }
  out.add(text({30, 500, 300, 30}, out.keep(line), {123, 211, 137, 255}, 20, false));

  const Rect corner = kCorner;
  if (ad.closable) {
    out.add(box({corner.x, corner.y + 3, corner.w, corner.h}, {0, 0, 0, 120}, kCornerRadius));
    out.add(box(corner, kWhite, kCornerRadius));
    out.add(text(corner, "\u2715", kInk, 22, true));
  } else {
    DrawCommand ring = box(corner, {255, 255, 255, 30}, kCornerRadius);
    ring.border = {255, 255, 255, 120};
    ring.borderWidth = 2;
    out.add(ring);
    std::snprintf(line, sizeof line, "%d", ad.secondsLeft < 0 ? 0 : ad.secondsLeft);
    out.add(text(corner, out.keep(line), kWhite, 18, true));
  }
}

}  // namespace

void paintAdvertOverlay(const AdvertView& view, DrawList& out) {
  for (const BannerOverlay& b : view.banners) paintBanner(b, out);
  if (view.fullScreen) paintFullScreen(*view.fullScreen, out);
}

void mapAdvertOverlay(const AdvertView& view, HitMap& out) {
  for (const BannerOverlay& b : view.banners) {
    out.add(b.media.empty() ? HitRegion::Action::Block : HitRegion::Action::ClickAdvert, b.rect, kBannerRadius,
            "advert/banner");
  }
  if (!view.fullScreen) return;
  // A tap on an ad server's advert is a click on it; a house advert has none.
  out.add(view.fullScreen->media.empty() ? HitRegion::Action::Block : HitRegion::Action::ClickAdvert, kScreen, 0,
          "advert/screen");
  if (view.fullScreen->closable) out.add(HitRegion::Action::CloseAdvert, kCorner, kCornerRadius, kAdvertClosePath);
}

}  // namespace game
