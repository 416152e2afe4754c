#pragma once
// Controls that trade places on screen. The game names groups of handlers
// (a board's column of candidates, say); at each new scene the shown
// controls bound to one group's handlers are dealt to the group's own
// places in an order drawn from the view's random stream. Paths stay, so a
// tap by path reaches the same control: only where it is drawn and hit
// moves, and the layout moves painter and hit map alike.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

class RandomSource;
class Scene;

// How far a dealt control is moved from where the scene file puts it.
struct PlaceShift {
  float dx = 0, dy = 0;
};

class Placement {
 public:
  using Groups = std::vector<std::vector<std::string>>;

  Placement() = default;
  explicit Placement(Groups groups) : groups_(std::move(groups)) {}

  // Deals the places of `scene` afresh from `random`: one draw per control
  // of each group but the first.
  void deal(const Scene& scene, RandomSource& random);

  // How far object `index` of `scene` is moved from its own place, or null
  // when it stays (or the places were dealt for another scene).
  const PlaceShift* shift(const Scene& scene, std::size_t index) const;

 private:
  Groups groups_;
  const Scene* dealtFor_ = nullptr;
  std::vector<PlaceShift> shifts_;
  std::vector<bool> moved_;
};

}  // namespace game
