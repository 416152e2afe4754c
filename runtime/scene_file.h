#pragma once
// Reading scene files. A scene file is a JSON object:
//   {"include": ["Boards/Board12"],          pieces whose objects come first
//    "objects": [{"path": "Canvas/Panel/Button1",
//                 "shown": true, "rect": [x, y, w, h],
//                 "look": {"fill": "#rrggbb", "border": "#rrggbb", "radius": 8,
//                          "color": "#rrggbb", "size": 24, "align": "center",
//                          "bold": false},
//                 "text": "…", "image": {"fill": 1}, "animator": {"speed": 1},
//                 "sound": "click",
//                 "components": [{"type": "GameBir", "fields": {...}}],
//                 "tap": ["butontiklandi1"]}, …]}
// A piece has the same form without "include".
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <string_view>

#include "runtime/scene_template.h"

namespace game {

// Checks that a scene or piece path such as "Scenes/MediumScene 1" names a
// file inside the scenes folder: relative, no empty, "." or ".." parts, no
// backslash or control characters. Returns an error text, or empty when fine.
std::string checkScenePath(std::string_view path);

// Gives the file name and text of an included piece. Throws SceneError.
using PieceReader = std::function<std::pair<std::string, std::string>(const std::string& piece)>;

// Parses the text of a scene file; `file` names it in messages. Throws
// SceneError.
SceneTemplate parseScene(std::string_view text, std::string_view scenePath, const std::string& file,
                         const PieceReader& readPiece);

// Reads the scene at `scenePath` from `dir`, with its pieces. Throws SceneError.
SceneTemplate readSceneFile(const std::filesystem::path& dir, std::string_view scenePath);

}  // namespace game
