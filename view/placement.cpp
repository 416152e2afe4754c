/*
 * Shuffles places within each group and keeps the result as one offset per object index. shift()
 * answers from these offsets only for the scene last dealt, which it knows by address.
 */
#include "view/placement.h"

#include <algorithm>

#include "engine/scene.h"
#include "platform/random.h"

namespace game {

namespace {

bool boundToAny(const SceneObject& object, const std::vector<std::string>& handlers) {
  return std::any_of(object.taps().begin(), object.taps().end(), [&handlers](const TapBinding& b) {
    return std::find(handlers.begin(), handlers.end(), b.handler->name) != handlers.end();
  });
}

}  // namespace

void Placement::deal(const Scene& scene, RandomSource& random) {
  const auto& objects = scene.objects();
  dealtFor_ = &scene;
  // Starting from no shift leaves objects outside the groups where they are. A control bound to
  // two groups ends with the later group's shift.
  shifts_.assign(objects.size(), PlaceShift{});
  moved_.assign(objects.size(), false);
  std::vector<std::size_t> members, order;
  for (const std::vector<std::string>& group : groups_) {
    members.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const SceneObject& o = *objects[i];
      if (o.isControl() && o.def().rect && boundToAny(o, group)) members.push_back(i);
    }
    // Fisher-Yates: member k takes the place of member order[k].
    order = members;
    for (std::size_t k = order.size(); k > 1; --k) {
      // Three members take two draws, for k = 3 and k = 2. j may equal k - 1, which leaves that
      // entry where it is.
      auto j = static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(k)));
      std::swap(order[k - 1], order[j]);
    }
    for (std::size_t k = 0; k < members.size(); ++k) {
      const Rect& own = *objects[members[k]]->def().rect;
      const Rect& place = *objects[order[k]]->def().rect;
      // A control at x 40 dealt the place at x 200 gets dx 160, in the scene file's own units.
      shifts_[members[k]] = {.dx = place.x - own.x, .dy = place.y - own.y};
      moved_[members[k]] = order[k] != members[k];
    }
  }
}

const PlaceShift* Placement::shift(const Scene& scene, std::size_t index) const {
  if (&scene != dealtFor_ || index >= moved_.size() || !moved_[index]) return nullptr;
  return &shifts_[index];
}

}  // namespace game
