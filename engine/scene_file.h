#pragma once
// Reading scene files. A scene file is a JSON object:
//   {"include": ["Boards/Board12"],          pieces whose objects come first
//    "objects": [{"path": "Canvas/Panel/Button1",
//                 "shown": true, "rect": [x, y, w, h],
//                 "look": {"fill": "#rrggbb", "border": "#rrggbb", "radius": 8,
//                          "color": "#rrggbb", "size": 24, "align": "center",
//                          "bold": false},
//                 "text": "…", "textKey": "menu.easy", "image": {"fill": 1}, "animator": {"speed": 1},
//                 "sound": "click",
//                 "components": [{"type": "GameBir", "fields": {...}}],
//                 "tap": ["butontiklandi1"]}, …]}
// A piece has the same form without "include".
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene_source.h"
#include "engine/scene_template.h"
#include "platform/result.h"

namespace game {

// Checks that a scene or piece path such as "Scenes/MediumScene 1" names a
// file inside the scenes folder: relative, no empty, "." or ".." parts, no
// backslash or control characters. Fails with what is wrong.
Result<void> checkScenePath(std::string_view path);

// An included piece's objects as read from its file. Their parents are
// found when a scene includes the piece, since they may hang below the
// objects of a piece included before it.
struct PieceObjects {
  std::string file;
  std::vector<ObjectDef> objects;
};

// Every failure below is one line naming the file, the object or path and
// what is wrong, meant to be printed as it is.

// Reads the text of a piece; `file` names it in messages.
Result<PieceObjects> parsePiece(std::string_view text, const std::string& file);

// Gives the objects of an included piece, which stay put while the scene is
// read, or why there are none.
using PieceReader = std::function<Result<const PieceObjects*>(const std::string& piece)>;

// Parses the text of a scene file; `file` names it in messages.
Result<SceneTemplate> parseScene(std::string_view text, std::string_view scenePath, const std::string& file,
                                 const PieceReader& readPiece);

// Pieces by path, each read once for all the scenes that include it.
using PieceCache = std::map<std::string, PieceObjects, std::less<>>;

// Reads the scene at `scenePath` from `source`, with its pieces: those in
// `pieces` are not read again, and the ones read are added.
Result<SceneTemplate> readSceneFile(const SceneSource& source, std::string_view scenePath,
                                    PieceCache* pieces = nullptr);
// The same from the scenes folder `dir`.
Result<SceneTemplate> readSceneFile(const std::filesystem::path& dir, std::string_view scenePath,
                                    PieceCache* pieces = nullptr);

}  // namespace game
