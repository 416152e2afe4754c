#pragma once
// One drawn frame of the page: the session's canvas (draw list, taps,
// focus) packed into a flat buffer the page's canvas code paints, the same
// frame described for the page's screen reader layer (site/access.js), and
// the page's pointer, keys and layer's controls handed to it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/game_session.h"
#include "view/canvas.h"

namespace game {

class PageFrame {
 public:
  explicit PageFrame(GameSession& session) : session_(session), canvas_(session.canvas()) { ops_.reserve(4096); }
  // Packs the current draw list and asks the page to paint it, unless it is
  // the picture painted last or the scene has yet to start (a tap that
  // loaded one: the next frame starts and paints it); says whether it asked.
  bool draw();

  // Codes shared with frontends/web/site/page.js.
  enum class Pointer { Down = 0, Move = 1, Up = 2, Leave = 3 };
  void pointer(Pointer kind, float x, float y);
  enum class Key {
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    Next = 5,
    Previous = 6,
    Use = 7,
    Back = 8,
    Hint = 9,
    Onward = 10
  };
  void key(Key key);
  // The layer's control at `path` was used, or took the focus.
  void activate(std::string_view path);
  void focus(std::string_view path);

  // Told for each creative the page's <video> or <img> cannot show: its URI
  // and why (from frontends/web/site/advert_media.js).
  using MediaFailed = std::function<void(const std::string& uri, const std::string& why)>;
  void onMediaFailed(MediaFailed failed) { mediaFailed_ = std::move(failed); }
  void mediaFailed(const std::string& uri, const std::string& why) const {
    if (mediaFailed_) mediaFailed_(uri, why);
  }

  // For the page's tests: a creative drawn over every frame, as an advert
  // from an ad server would have it; an empty `uri` takes it away.
  void setTestMedia(std::string uri, std::string type, Rect rect, bool muted);

 private:
  void pack(const DrawCommand& c, float* op);
  // Hands the page the described frame when it differs from the last one.
  void mirror();

  GameSession& session_;
  Canvas& canvas_;
  MediaFailed mediaFailed_;
  struct TestMedia {
    std::string uri, type;
    DrawCommand command;
  };
  std::optional<TestMedia> testMedia_;
  std::vector<float> ops_;
  std::string text_;
  std::vector<float> paintedOps_;  // the last picture painted
  std::string paintedText_;
  bool painted_ = false;
  AccessibleFrame described_;
  std::string mirrored_, lastMirrored_;
};

}  // namespace game
