/*
 * Keeps a score under a type name and a field name that are either given at construction or, for
 * the inert holder, looked up in the level table at bind time.
 */
#include "game/levels/score_holder.h"

#include <string>
#include <utility>

#include "game/levels/level_table.h"
#include "platform/scene_binder.h"

namespace game {

ScoreHolder::ScoreHolder(const ComponentContext& context, std::string_view holderType, std::string_view scoreField)
    : Component(context), holderType_(holderType), scoreField_(scoreField) {}

void ScoreHolder::bind(SceneBinder& binder) {
  if (auto initial = binder.integer(scoreField_)) score = *initial;
}

InertScoreHolder::InertScoreHolder(const ComponentContext& context) : ScoreHolder(context, {}, {}) {}

void InertScoreHolder::bind(SceneBinder& binder) {
  auto of = binder.string("of");
  if (!of) binder.fail("field of must name the tier's first level, such as \"GameBir\"");
  const LevelRow* row = findLevel(*of);
  if (!row || !row->isFirstLevel() || !row->keepsScore()) {
    binder.fail("field of: \"" + *of + "\" is not the first level of a tier");
  }
  // Must come before the base bind below, which reads the field named by scoreField_, empty until
  // now. The row's id is stored, not the local text, because holderType_ is only a view.
  setHolder(row->id, row->scoreField);
  bound_ = true;
  for (const Expected& e : expected_) {
    if (e.holderType != row->id) {
      binder.fail("field of: \"" + *of + "\" is not the " + std::string(e.holderType) +
                  " score holder that the level at \"" + e.levelPath + "\" needs in its field skordeger");
    }
  }
  ScoreHolder::bind(binder);
}

// Only queues the need for the loop in bind, so a call after bind is never checked.
void InertScoreHolder::expectType(std::string_view holderType, std::string levelPath) {
  expected_.push_back({holderType, std::move(levelPath)});
}

}  // namespace game
