#pragma once
// A scene file, parsed and checked once, kept to be instantiated at each load.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace game {

// One scene-assigned field of a component as the file gives it. Components
// read only paths, texts and 32-bit integers, so the value is kept as one of
// those, or as "something else" for a component to refuse by name.
struct FieldValue {
  enum class Kind { Text, Integer, Other };
  Kind kind = Kind::Other;
  std::string text;          // Kind::Text
  std::int32_t integer = 0;  // Kind::Integer
};

struct ComponentField {
  std::string name;
  FieldValue value;
};

struct ComponentDef {
  std::string type;
  std::vector<ComponentField> fields;  // sorted by name, each name once
};

struct ObjectDef {
  std::string path;  // full hierarchy path, names joined by '/'
  std::string name;  // last part of the path
  int parent = -1;   // index into SceneTemplate::objects, -1 for a root
  bool shown = true;
  std::optional<Rect> rect;
  Look look;
  std::optional<std::string> text;
  // The catalogue key of the text, whose English `text` holds; unset for a
  // text shown as it is (digits, signs, the game's name).
  std::optional<std::string> textKey;
  // Drawn, faint, in place of the text while it is still the file's own
  // (an empty slot shows its letter).
  std::optional<std::string> placeholder;
  std::optional<float> fill;         // image fill amount, 0..1
  std::optional<float> speed;        // animator speed
  std::optional<std::string> sound;  // clip name of a sound source
  std::vector<ComponentDef> components;
  std::vector<std::string> tap;  // handler names called in order on a tap
  std::string source;            // file the object came from, for messages
};

struct SceneTemplate {
  std::string scenePath;           // such as "Scenes/EasyScene"
  std::string file;                // the file it was read from
  std::vector<ObjectDef> objects;  // parents always before their children
};

}  // namespace game
