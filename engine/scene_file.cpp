/*
 * Reads JSON scene and piece files into object definitions, checking them on the way. A file's
 * text is tested for depth and NUL bytes and then parsed; a scene's included pieces are fetched
 * through a PieceReader and placed first, and its own objects follow. ObjectReader remembers the
 * keys it was asked for, so that leftover keys can be reported. Inside, the first problem is
 * thrown as FileProblem, and the public functions return it as a failed Result. readSceneFile adds
 * file access and the piece cache, while parseScene and parsePiece start from text already read.
 */
#include "engine/scene_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <unordered_map>

#include "engine/folder_scene_source.h"
#include "json/json_parser.h"
#include "platform/numbers.h"
#include "platform/text_position.h"

namespace game {

namespace {

// 4 shifted left by 20 is 4,194,304 bytes, or 4 MiB. The message in readWholeFile spells the size
// out, so change both together.
constexpr std::size_t kMaxSceneFileBytes = 4u << 20;
// Canvas points; the canvas is 360x640.
constexpr int kMaxRectValue = 10000;

// Thrown while a file is walked, and turned into the failed Result at the
// public functions below; it never leaves this file.
struct FileProblem {
  std::string message;
};

// Throws, unlike game::fail, which makes a failed Result to return. The functions that return a
// Result therefore write game::fail in full.
[[noreturn]] void fail(const std::string& file, const std::string& what) { throw FileProblem{file + ": " + what}; }

template <typename F>
Result<std::invoke_result_t<F>> caught(F&& walk) {
  // Wraps whatever the walk returns in a Result. Only FileProblem is turned into a failure; other
  // exceptions, such as running out of memory, pass through.
  try {
    return walk();
  } catch (const FileProblem& problem) {
    return game::fail(problem.message);
  }
}

// Built by appending: the chained operator+ form trips a false -Wrestrict
// in g++ 12 at -O3.
std::string inQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

// Line and column of a byte offset, for parse errors a person can find.
int hexDigit(char c) {
  // Gives 0 to 15, so 'b' and 'B' are both 11, and -1 for any other character, which the caller
  // must test before using the value.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one JSON object key by key, with errors that name the file and the place in it. Call
// finish after the last take, because a key not asked for by then counts as unknown. The file name
// and the JSON value are held by reference and must outlive the reader; the place is a copy.
class ObjectReader {
 public:
  ObjectReader(const std::string& file, const JsonValue& value, std::string where)
      : file_(file), value_(value), where_(std::move(where)) {
    if (!value_.isObject()) error("must be a JSON object");
  }

  [[noreturn]] void error(const std::string& what) const { fail(file_, where_ + ": " + what); }

  // Keys are the game's own literals, so the views stay valid.
  const JsonValue* take(const char* key) {
    // Noted even when the key is absent. Asking twice for one key does no harm, since finish only
    // looks for its presence.
    seen_.push_back(key);
    return value_.find(key);
  }

  std::string string(const char* key, bool required) {
    const JsonValue* v = take(key);
    // An absent optional key and an empty text both come back as "". Callers that must tell them
    // apart look for the key themselves.
    if (!v) {
      if (required) error(std::string("missing \"") + key + "\"");
      return {};
    }
    if (!v->isString()) error(std::string("\"") + key + "\" must be a text");
    return v->asString();
  }

  std::optional<float> number(const char* key, float low, float high) {
    const JsonValue* v = take(key);
    if (!v) return std::nullopt;
    if (!v->isNumber()) error(std::string("\"") + key + "\" must be a number");
    double d = v->asDouble();
    // Both ends are allowed. Written as a negation so that NaN, which fails every comparison, is
    // refused too. The test is made on the double, before it is narrowed to a float.
    if (!(d >= low && d <= high)) {
      error(std::string("\"") + key + "\" must lie between " + formatShort(low) + " and " + formatShort(high));
    }
    return static_cast<float>(d);
  }

  std::optional<bool> boolean(const char* key) {
    const JsonValue* v = take(key);
    if (!v) return std::nullopt;
    if (!v->isBool()) error(std::string("\"") + key + "\" must be true or false");
    return v->asBool();
  }

  std::optional<Color> color(const char* key) {
    std::string text = string(key, false);
    // Only an absent key means no colour; a key given as "" goes on and fails the length check.
    if (text.empty() && !value_.find(key)) return std::nullopt;
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
      error(std::string("\"") + key + "\" must be a colour like \"#rrggbb\" or \"#rrggbbaa\"");
    }
    // Alpha starts at 255, so the short form is opaque. "#ff8000" fills parts 0 to 2 from the
    // pairs ff, 80 and 00, giving 255, 128, 0, 255. Both allowed lengths are odd, so text[i + 2]
    // stays inside the text.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) error(std::string("\"") + key + "\" has a character that is not a hex digit");
      parts[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }

  // Every key the file gives must be one the game reads: a typo is an error,
  // not a silently ignored setting.
  void finish() const {
    for (const JsonMember& m : value_.members()) {
      if (std::find(seen_.begin(), seen_.end(), m.key) == seen_.end()) error("unknown key " + inQuotes(m.key));
    }
  }

 private:
  const std::string& file_;
  const JsonValue& value_;
  std::string where_;
  std::vector<std::string_view> seen_;
};

// Components read paths, texts and 32-bit integers; anything else is kept
// only as such, for the component to refuse by field name.
FieldValue fieldValue(const JsonValue& v) {
  // Range decides as well as type: 2147483647 is kept as an Integer, while 2147483648 leaves the
  // kind that FieldValue starts with.
  FieldValue out;
  if (v.isString()) {
    out.kind = FieldValue::Kind::Text;
    out.text = v.asString();
  } else if (v.isUnsigned() ? v.asUint64() <= INT32_MAX
                            : v.isInteger() && v.asInt64() >= INT32_MIN && v.asInt64() <= INT32_MAX) {
    out.kind = FieldValue::Kind::Integer;
    out.integer = static_cast<std::int32_t>(v.asInt64());
  }
  return out;
}

Look readLook(const std::string& file, const JsonValue& value, const std::string& where) {
  // A key the file leaves out keeps the default of Look, except that fill and border are set to no
  // colour.
  ObjectReader r(file, value, where + ": look");
  Look look;
  look.fill = r.color("fill");
  look.border = r.color("border");
  if (auto v = r.number("radius", 0, 320)) look.radius = *v;
  if (auto c = r.color("color")) look.textColor = *c;
  if (auto v = r.number("size", 4, 200)) look.textSize = *v;
  if (auto b = r.boolean("bold")) look.bold = *b;
  // The key is looked for first, so that a missing one keeps the default while an empty text is
  // refused like any other wrong word.
  if (r.take("align")) {
    std::string align = r.string("align", true);
    if (align == "left") {
      look.align = TextAlign::Left;
    } else if (align == "center") {
      look.align = TextAlign::Center;
    } else if (align == "right") {
      look.align = TextAlign::Right;
    } else {
      r.error("\"align\" must be \"left\", \"center\" or \"right\"");
    }
  }
  r.finish();
  return look;
}

ObjectDef readObject(const std::string& file, const JsonValue& value, std::size_t index) {
  // Until the path is known, messages count objects from 1, so index 0 is "object 1". A second
  // reader then takes over with the path in its messages, and only that one is finished.
  std::string where = "object " + std::to_string(index + 1);
  ObjectReader r(file, value, where);
  ObjectDef def;
  def.source = file;
  def.path = r.string("path", true);
  where = "object " + inQuotes(def.path);
  ObjectReader named(file, value, where);  // same checks, messages naming the path
  if (auto checked = checkScenePath(def.path); !checked) named.error("bad path: " + checked.error());
  // "HUD/Top/Score" gives "Score". Without a slash rfind returns npos, and npos + 1 wraps to 0, so
  // the whole path is the name.
  def.name = def.path.substr(def.path.rfind('/') + 1);

  // The path was read through the other reader; without this call finish would report it as
  // unknown.
  named.take("path");
  if (auto shown = named.boolean("shown")) def.shown = *shown;
  if (const JsonValue* rect = named.take("rect")) {
    if (!rect->isArray() || rect->size() != 4 ||
        !std::all_of(rect->items().begin(), rect->items().end(), [](const JsonValue& v) { return v.isNumber(); })) {
      named.error("\"rect\" must be [x, y, width, height]");
    }
    // Far beyond any screen a number stops being a place: a float would
    // round it to infinity, which no frontend can draw.
    for (const JsonValue& v : rect->items()) {
      // Compared as a double before the conversion to float, and negated so that NaN fails.
      // Exactly 10000 and -10000 still pass.
      if (!(std::fabs(v.asDouble()) <= kMaxRectValue)) {
        named.error("\"rect\" values must lie between -" + std::to_string(kMaxRectValue) + " and " +
                    std::to_string(kMaxRectValue));
      }
    }
    auto at = [rect](std::size_t i) { return static_cast<float>((*rect)[i].asDouble()); };
    Rect out{at(0), at(1), at(2), at(3)};
    // Zero is allowed for both, and x and y may be negative.
    if (!(out.w >= 0 && out.h >= 0)) named.error("\"rect\" width and height must not be negative");
    def.rect = out;
  }
  if (const JsonValue* look = named.take("look")) def.look = readLook(file, *look, where);
  if (const JsonValue* text = named.take("text")) {
    if (!text->isString()) named.error("\"text\" must be a text");
    def.text = text->asString();
  }
  // Must come after "text" is read, because it tests def.text. Scene::translate depends on this
  // rule when it sets the text of each object that has a key.
  if (named.take("textKey")) {
    def.textKey = named.string("textKey", true);
    if (def.textKey->empty()) named.error("\"textKey\" must not be empty");
    if (!def.text) named.error("\"textKey\" needs a \"text\", the English shown without a catalogue");
  }
  if (const JsonValue* placeholder = named.take("placeholder")) {
    if (!placeholder->isString()) named.error("\"placeholder\" must be a text");
    if (!def.text) named.error("\"placeholder\" needs a \"text\" to stand in for");
    def.placeholder = placeholder->asString();
  }
  if (const JsonValue* image = named.take("image")) {
    ObjectReader ir(file, *image, where + ": image");
    // An empty "image" object is enough to give the scene object an image, filled to 1. The same
    // holds for "animator" below, with speed 1.
    def.fill = ir.number("fill", 0, 1).value_or(1.0f);
    ir.finish();
  }
  if (const JsonValue* animator = named.take("animator")) {
    ObjectReader ar(file, *animator, where + ": animator");
    def.speed = ar.number("speed", -100, 100).value_or(1.0f);
    ar.finish();
  }
  if (named.take("sound")) def.sound = named.string("sound", true);
  if (const JsonValue* components = named.take("components")) {
    if (!components->isArray()) named.error("\"components\" must be a list");
    for (std::size_t i = 0; i < components->size(); ++i) {
      ObjectReader cr(file, (*components)[i], where + ": component " + std::to_string(i + 1));
      ComponentDef c;
      c.type = cr.string("type", true);
      // Optional; a component without fields gets an empty list. Kinds are not judged here, since
      // only the component knows what it expects of each field.
      if (const JsonValue* fields = cr.take("fields")) {
        if (!fields->isObject()) cr.error("\"fields\" must be a JSON object");
        c.fields.reserve(fields->size());
        for (const JsonMember& m : fields->members()) c.fields.push_back({m.key, fieldValue(m.value)});
      }
      cr.finish();
      def.components.push_back(std::move(c));
    }
  }
  if (const JsonValue* tap = named.take("tap")) {
    // A control either lists handlers or leaves the key out, so an empty list is refused.
    if (!tap->isArray() || tap->size() == 0) named.error("\"tap\" must be a non-empty list of handler names");
    for (const JsonValue& h : tap->items()) {
      if (!h.isString() || h.asString().empty()) named.error("\"tap\" must list handler names as texts");
      def.tap.push_back(h.asString());
    }
  }
  // Comes last, once every key an object may have has been taken; a new key must be read above
  // this line.
  named.finish();
  return def;
}

std::string readWholeFile(const SceneSource& source, const std::string& file, const std::string& shown) {
  // `file` is the name the source understands, and `shown` is the one used in messages. Every
  // status but Ok throws, so the text is returned only after a full read.
  SceneFileText read = source.read(file, kMaxSceneFileBytes);
  switch (read.status) {
    case SceneFileText::Status::Ok:
      break;
    case SceneFileText::Status::Missing:
    case SceneFileText::Status::CannotOpen:
      fail(shown, "cannot open the file");
    case SceneFileText::Status::CannotSize:
      fail(shown, "cannot read the file (" + read.detail + ")");
    case SceneFileText::Status::TooLarge:
      fail(shown, "file is larger than 4 MiB");
    case SceneFileText::Status::CannotRead:
      fail(shown, "cannot read the file");
  }
  return std::move(read.text);
}

}  // namespace

// Used for scene, piece and object paths alike, so a rule changed here changes all three. Bytes
// are compared as unsigned, so the bytes of UTF-8 letters beyond ASCII are not taken for control
// characters.
Result<void> checkScenePath(std::string_view path) {
  if (path.empty()) return game::fail("the path is empty");
  if (path.front() == '/') return game::fail("the path must be relative");
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return game::fail("the path has a control character");
    if (c == '\\') return game::fail("the path has a backslash");
  }
  std::size_t start = 0;
  // The <= lets a trailing slash be seen: for "A/B/" start reaches 4, the length, and the last
  // part is empty. For "A/B" start ends at 4, past the length 3, and the loop stops.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty()) return game::fail("the path has an empty part");
    if (part == "." || part == "..") return game::fail("the path has a \".\" or \"..\" part");
    start = end + 1;
  }
  return {};
}

namespace {

// Our scenes nest six levels deep; a value nested deeper than this is no
// scene, and reading it further would recurse without end.
constexpr int kMaxSceneDepth = 64;

// Where the nesting of lists and objects first passes kMaxSceneDepth, or
// npos. Counted over the whole text before parsing, so a file nested too
// deep is named so whatever else is wrong with it.
std::size_t tooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Brackets inside a text do not nest. A backslash skips the character after it, so an escaped
    // quote does not end the text.
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 64th open level passes; the position of the bracket that opens the 65th is returned.
      if (++depth > kMaxSceneDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

JsonValue parseDocument(std::string_view text, const std::string& file) {
  // The depth is tested before parseJson sees the text, so the parser never meets a file nested
  // beyond the limit.
  if (std::size_t at = tooDeepAt(text); at != std::string_view::npos) {
    fail(file, "nests deeper than " + std::to_string(kMaxSceneDepth) + " levels at " + textPosition(text, at));
  }
  // The parser takes a NUL byte for the end of the text and would ignore
  // whatever follows it.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    fail(file, "not valid JSON at " + textPosition(text, nul) + ": a NUL byte");
  }
  JsonResult doc = parseJson(text);
  if (doc) return std::move(doc).value();
  const JsonError& e = doc.error();
  if (e.kind == JsonError::Kind::NumberTooLarge) {
    // A number beyond a double, such as 1e400: its first place in the text.
    const std::size_t open = e.what.find('\'');
    const std::size_t close = e.what.rfind('\'');
    const std::size_t at = open < close ? text.find(std::string_view(e.what).substr(open + 1, close - open - 1))
                                        : std::string_view::npos;
    fail(file, "not valid JSON: a number too large to read" +
                   (at == std::string_view::npos ? std::string() : " at " + textPosition(text, at)));
  }
  // The error's byte counts from 1 and textPosition takes an offset from 0, so byte 5 becomes 4.
  // Zero is kept as it is, because subtracting would wrap around.
  fail(file, "not valid JSON at " + textPosition(text, e.byte == 0 ? 0 : e.byte - 1));
}

// The piece paths a scene lists in "include", checked, in order.
std::vector<std::string> readIncludes(const JsonValue& doc, const std::string& file) {
  std::vector<std::string> pieces;
  // This reader is never finished: "objects" is not taken here, and readObjects checks the scene's
  // keys.
  ObjectReader top(file, doc, "scene");
  const JsonValue* inc = top.take("include");
  if (!inc) return pieces;
  if (!inc->isArray()) top.error("\"include\" must be a list of piece paths");
  for (const JsonValue& p : inc->items()) {
    if (!p.isString()) top.error("\"include\" must list piece paths as texts");
    std::string piece = p.asString();
    if (auto checked = checkScenePath(piece); !checked)
      fail(file, "include " + inQuotes(piece) + ": " + checked.error());
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The objects of one parsed file, each read but not yet placed. A scene's
// "include" is read by readIncludes; a piece has none.
std::vector<ObjectDef> readObjects(const JsonValue& doc, const std::string& file, bool scene) {
  ObjectReader top(file, doc, scene ? "scene" : "piece");
  // Takes the key only to make it known. In a piece it is not taken, so finish reports an
  // "include" there as an unknown key.
  if (scene) top.take("include");
  const JsonValue* objects = top.take("objects");
  if (!objects || !objects->isArray()) top.error("needs an \"objects\" list");
  top.finish();
  std::vector<ObjectDef> defs;
  defs.reserve(objects->size());
  for (std::size_t i = 0; i < objects->size(); ++i) defs.push_back(readObject(file, (*objects)[i], i));
  return defs;
}

// Appends `defs`, read from `file`, to `out`: each path once, and every
// parent among the objects before.
void placeObjects(std::vector<ObjectDef> defs, const std::string& file, SceneTemplate& out) {
  // Built anew from everything placed so far, so pieces and scene share one set of paths, and an
  // object can find a parent that came from an earlier file.
  std::unordered_map<std::string, int> index;
  for (std::size_t i = 0; i < out.objects.size(); ++i) index.emplace(out.objects[i].path, static_cast<int>(i));
  for (ObjectDef& def : defs) {
    if (auto same = index.find(def.path); same != index.end()) {
      fail(file, "object " + inQuotes(def.path) + ": the path is used twice (here and in " +
                     out.objects[same->second].source + ")");
    }
    auto slash = def.path.rfind('/');
    // With "A" placed at index 0, "A/B" looks up "A" and gets parent 0. A path without a slash
    // keeps the default parent of ObjectDef.
    if (slash != std::string::npos) {
      auto parent = index.find(def.path.substr(0, slash));
      if (parent == index.end()) {
        fail(file, "object " + inQuotes(def.path) + ": its parent " + inQuotes(def.path.substr(0, slash)) +
                       " must come before it");
      }
      def.parent = parent->second;
    }
    // Must precede the move below, which empties def. The size before the push is the index the
    // object is about to get.
    index.emplace(def.path, static_cast<int>(out.objects.size()));
    out.objects.push_back(std::move(def));
  }
}

// A scene's objects after those of its pieces, so the scene's own objects
// may hang below theirs.
SceneTemplate buildScene(std::string_view text, std::string_view scenePath, const std::string& file,
                         const PieceReader& readPiece) {
  SceneTemplate scene;
  scene.scenePath = std::string(scenePath);
  scene.file = file;
  JsonValue doc = parseDocument(text, file);
  for (const std::string& piece : readIncludes(doc, file)) {
    Result<const PieceObjects*> included = readPiece(piece);
    // The message already names its file, so it is thrown on without another prefix.
    if (!included) throw FileProblem{included.error()};
    // The piece's objects are copied, since placing sets their parents and moves them, and a
    // cached piece must stay as it was read for the next scene. The copy is also made before
    // readPiece is called again.
    placeObjects((*included)->objects, (*included)->file, scene);
  }
  placeObjects(readObjects(doc, file, true), file, scene);
  return scene;
}

PieceObjects buildPiece(std::string_view text, const std::string& file) {
  return PieceObjects{file, readObjects(parseDocument(text, file), file, false)};
}

}  // namespace

Result<SceneTemplate> parseScene(std::string_view text, std::string_view scenePath, const std::string& file,
                                 const PieceReader& readPiece) {
  return caught([&] { return buildScene(text, scenePath, file, readPiece); });
}

Result<PieceObjects> parsePiece(std::string_view text, const std::string& file) {
  return caught([&] { return buildPiece(text, file); });
}

Result<SceneTemplate> readSceneFile(const SceneSource& source, std::string_view scenePath, PieceCache* pieces) {
  if (auto checked = checkScenePath(scenePath); !checked) {
    return game::fail("scene " + inQuotes(scenePath) + ": " + checked.error());
  }
  const std::string file = std::string(scenePath) + ".json";
  if (!source.has(file)) return game::fail("scene " + inQuotes(scenePath) + ": no scene file " + source.shown(file));
  std::string shown = source.shown(file);
  // Holds one piece at a time when there is no cache. The next piece overwrites it, which is fine
  // because buildScene is done with the last one by then.
  PieceObjects uncached;
  PieceReader readPiece = [&](const std::string& piece) {
    return caught([&]() -> const PieceObjects* {
      if (pieces != nullptr) {
        if (auto it = pieces->find(piece); it != pieces->end()) return &it->second;
      }
      const std::string pieceFile = piece + ".json";
      const std::string pieceShown = source.shown(pieceFile);
      // Reported against the scene file, where the wrong include stands, and not against the
      // piece.
      if (!source.has(pieceFile)) fail(shown, "include " + inQuotes(piece) + ": no piece file " + pieceShown);
      // Throws on a broken piece before anything reaches the cache, so the piece is read again
      // next time.
      PieceObjects read = buildPiece(readWholeFile(source, pieceFile, pieceShown), pieceShown);
      if (pieces == nullptr) return &(uncached = std::move(read));
      return &pieces->emplace(piece, std::move(read)).first->second;
    });
  };
  // The file is read inside the walk because readWholeFile reports its problems by throwing.
  return caught([&] { return buildScene(readWholeFile(source, file, shown), scenePath, shown, readPiece); });
}

Result<SceneTemplate> readSceneFile(const std::filesystem::path& dir, std::string_view scenePath, PieceCache* pieces) {
  // The temporary source lives until the call returns, and the template that comes back holds its
  // own data.
  return readSceneFile(FolderSceneSource(dir), scenePath, pieces);
}

}  // namespace game
