#pragma once
// A scene file, parsed and checked once, kept to be instantiated at each load.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// Rectangle in the 360x640 logical portrait canvas, top-left origin.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

enum class TextAlign { Left, Center, Right };

// How an object is drawn. Objects without a fill draw no background.
struct Look {
  std::optional<Color> fill;
  std::optional<Color> border;
  float radius = 0;
  Color textColor{255, 255, 255, 255};
  float textSize = 24;
  TextAlign align = TextAlign::Center;
  bool bold = false;
};

struct ComponentDef {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();
};

struct ObjectDef {
  std::string path;  // full hierarchy path, names joined by '/'
  std::string name;  // last part of the path
  int parent = -1;   // index into SceneTemplate::objects, -1 for a root
  bool shown = true;
  std::optional<Rect> rect;
  Look look;
  std::optional<std::string> text;
  std::optional<float> fill;   // image fill amount, 0..1
  std::optional<float> speed;  // animator speed
  std::optional<std::string> sound;  // clip name of a sound source
  std::vector<ComponentDef> components;
  std::vector<std::string> tap;  // handler names called in order on a tap
  std::string source;            // file the object came from, for messages
};

struct SceneTemplate {
  std::string scenePath;  // such as "Scenes/EasyScene"
  std::string file;       // the file it was read from
  std::vector<ObjectDef> objects;  // parents always before their children
};

}  // namespace game
