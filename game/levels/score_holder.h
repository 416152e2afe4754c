#pragma once
// The object whose score field carries a tier's score within a scene: the
// tier's first-level controller itself, or in a later level an inert holder
// of that type in the controller's `skordeger` field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace game {

class ScoreHolder : public Component {
 public:
  // `holderType` is the tier's first-level name ("GameBir"), `scoreField`
  // the name of its score field in scene files ("skor", or "skore" in Hard).
  ScoreHolder(const ComponentContext& context, std::string_view holderType, std::string_view scoreField);

  std::string_view holderType() const { return holderType_; }
  // The score before the record is read, as the scene gives it, default 0.
  void bind(SceneBinder& binder) override;

  std::int32_t score = 0;

 protected:
  void setHolder(std::string_view holderType, std::string_view scoreField) {
    holderType_ = holderType;
    scoreField_ = scoreField;
  }

 private:
  std::string_view holderType_;
  std::string_view scoreField_;
};

// A holder that only carries the score: registered as "ScoreHolder" with the
// field "of" naming the first-level type it stands for.
class InertScoreHolder final : public ScoreHolder {
 public:
  explicit InertScoreHolder(const ComponentContext& context);
  void bind(SceneBinder& binder) override;
  bool wantsUpdate() const override { return false; }

  // Components bind in file order, so a level listed before its holder finds
  // it without a type yet; the level then leaves the type it needs here and
  // the holder's own bind checks it.
  bool bound() const { return bound_; }
  void expectType(std::string_view holderType, std::string levelPath);

 private:
  struct Expected {
    std::string_view holderType;
    std::string levelPath;
  };
  bool bound_ = false;
  std::vector<Expected> expected_;
};

}  // namespace game
