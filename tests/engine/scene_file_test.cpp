// Broken scene files are rejected at load with one message that names the
// file, the object and what is wrong.
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/probe_component.h"

namespace game::testing {
namespace {

// Feeds hand-written scene files to the loader through the runtime and checks the message each
// broken one gives. loadError writes a text as a new scene, opens it and returns the message; most
// tests go through it. The faults that fit a C string are rows of a table walked by a single test,
// and the rest have tests of their own. Included pieces are checked both where they complete a
// scene and where they clash with it. The probes are registered so that component fields and
// handlers can be broken too.
class SceneFileTest : public GameFixture {
 protected:
  void SetUp() override { useOwnScenes(); }
  void extraRegistrations(ComponentRegistry& r) override { registerProbes(r); }

  // The message of loading a scene "Scenes/Broken..." written with `text`,
  // or "" when it loads. Each call gets a scene of its own, since read
  // scenes are kept.
  std::string loadError(const std::string& text) {
    // The number is raised before use, so the first scene is "Scenes/Broken1". The tests look for
    // "Scenes/Broken", which fits every number.
    std::string name = "Scenes/Broken" + std::to_string(++written_);
    dir_.write("scenes/" + name + ".json", text);
    Result<void> opened = tryOpen(name);
    // An empty message contains none of the expected parts, so a broken file that loads after all
    // fails its test.
    return opened ? "" : opened.error();
  }
  // GoogleTest builds a new fixture for each test, so the count starts again at 0 there, but it
  // runs on through the whole table inside one test.
  int written_ = 0;
};

// The text is a C string and ends at its first NUL, so a file with a NUL byte inside cannot be a
// row here. The name serves to tell which row failed.
struct BrokenCase {
  const char* name;
  const char* text;
  const char* expected;  // part of the message
};

// Loading stops with one message, so a row should hold a single fault, or an earlier one may hide
// the one meant. Some values sit near a limit on purpose: 2147483648 is one more than the largest
// signed 32-bit integer, and 1e39 fits a double but not a float, so it passes the JSON reader and
// has to be caught by the range check. 1e30874 does not fit a double and fails while the JSON is
// read. An object without a path is named by its position, counted from 1.
const BrokenCase kBroken[] = {
    {"not_json", "{\"objects\": [\n  {\"path\": \"A\",}\n]}", "not valid JSON at line 2"},
    {"number_beyond_a_double", "{\"objects\": [\n  {\"path\": \"A\", \"rect\": [0, 1e30874, 9, 9]}\n]}",
     "not valid JSON: a number too large to read at line 2"},
    {"nested_too_deep",
     "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"label\": "
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
     "]]]]]"
     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}]}]}",
     "nests deeper than 64 levels"},
    {"not_object", "[1, 2]", "scene: must be a JSON object"},
    {"no_objects", "{}", "needs an \"objects\" list"},
    {"unknown_top_key", "{\"objects\": [], \"objcts\": []}", "unknown key \"objcts\""},
    {"object_without_path", "{\"objects\": [{\"shown\": true}]}", "object 1: missing \"path\""},
    {"parent_missing", "{\"objects\": [{\"path\": \"Canvas/Panel\"}]}",
     "object \"Canvas/Panel\": its parent \"Canvas\" must come before it"},
    {"path_twice", "{\"objects\": [{\"path\": \"A\"}, {\"path\": \"A\"}]}", "object \"A\": the path is used twice"},
    {"path_escapes", "{\"objects\": [{\"path\": \"../A\"}]}", "bad path"},
    {"unknown_object_key", "{\"objects\": [{\"path\": \"A\", \"shwn\": true}]}", "object \"A\": unknown key \"shwn\""},
    {"shown_not_bool", "{\"objects\": [{\"path\": \"A\", \"shown\": 1}]}", "\"shown\" must be true or false"},
    {"bad_colour", "{\"objects\": [{\"path\": \"A\", \"look\": {\"fill\": \"red\"}}]}",
     "object \"A\": look: \"fill\" must be a colour"},
    {"bad_rect", "{\"objects\": [{\"path\": \"A\", \"rect\": [0, 0, 10]}]}", "\"rect\" must be [x, y, width, height]"},
    {"rect_beyond_a_float", "{\"objects\": [{\"path\": \"A\", \"rect\": [0, 0, 1e39, 10]}]}",
     "object \"A\": \"rect\" values must lie between -10000 and 10000"},
    {"rect_far_off", "{\"objects\": [{\"path\": \"A\", \"rect\": [-20000, 0, 10, 10]}]}",
     "\"rect\" values must lie between"},
    {"placeholder_not_text", "{\"objects\": [{\"path\": \"A\", \"text\": \"?\", \"placeholder\": 1}]}",
     "object \"A\": \"placeholder\" must be a text"},
    {"placeholder_without_text", "{\"objects\": [{\"path\": \"A\", \"placeholder\": \"A\"}]}",
     "object \"A\": \"placeholder\" needs a \"text\" to stand in for"},
    {"fill_out_of_range", "{\"objects\": [{\"path\": \"A\", \"image\": {\"fill\": 2}}]}",
     "\"fill\" must lie between 0 and 1"},
    {"unknown_component", "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}",
     "object \"A\": no component type \"Nope\""},
    {"field_to_nowhere",
     "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"target\": \"B\"}}]}]}",
     "object \"A\": component Probe: field target: no object at path \"B\""},
    {"field_wrong_kind",
     "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"count\": \"x\"}}]}]}",
     "component Probe: field count must be a 32-bit integer"},
    {"field_beyond_32_bits",
     "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"count\": 2147483648}}]}]}",
     "component Probe: field count must be a 32-bit integer"},
    {"field_path_not_text",
     "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"target\": 3}}]}]}",
     "component Probe: field target must be the path of an object"},
    {"field_text_not_text",
     "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"label\": [1]}}]}]}",
     "component Probe: field label must be a text"},
    {"unknown_field",
     "{\"objects\": [{\"path\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"trget\": \"A\"}}]}]}",
     "component Probe: unknown field trget"},
    {"text_key_without_text", "{\"objects\": [{\"path\": \"A\", \"textKey\": \"menu.easy\"}]}",
     "object \"A\": \"textKey\" needs a \"text\""},
    {"text_key_empty", "{\"objects\": [{\"path\": \"A\", \"text\": \"Easy\", \"textKey\": \"\"}]}",
     "object \"A\": \"textKey\" must not be empty"},
    {"text_key_not_text", "{\"objects\": [{\"path\": \"A\", \"text\": \"Easy\", \"textKey\": 3}]}",
     "object \"A\": \"textKey\" must be a text"},
    {"unbound_handler", "{\"objects\": [{\"path\": \"A\", \"tap\": [\"poke\"]}]}",
     "object \"A\": no component of the scene has a handler \"poke\""},
    {"ambiguous_handler",
     "{\"objects\": [{\"path\": \"A\", \"tap\": [\"poke\"], \"components\": [{\"type\": \"Probe\"}, {\"type\": "
     "\"OtherPoker\"}]}]}",
     "handler \"poke\" is published by more than one component"},
    {"missing_piece", "{\"include\": [\"Boards/Nothing\"], \"objects\": []}",
     "include \"Boards/Nothing\": no piece file"},
    {"expected_text_hidden",
     "{\"objects\": [{\"path\": \"T\", \"text\": \"\", \"shown\": false}, {\"path\": \"A\", \"components\": "
     "[{\"type\": \"Probe\", \"fields\": {\"expectText\": \"T\"}}]}]}",
     "needs the text element at path \"T\" shown when the scene starts"},
};

TEST_F(SceneFileTest, BrokenFilesAreRejectedWithAMessageNamingFileAndObject) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.name);
    std::string message = loadError(c.text);
    // Two separate checks, since a message may describe the fault well and still not say which
    // file has it.
    EXPECT_NE(message.find("Scenes/Broken"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

// The JSON parser stops at a NUL byte: what follows one must not pass unseen.
TEST_F(SceneFileTest, AFileWithANulByteIsRejectedNamingWhere) {
  std::string text = "{\"objects\": [{\"path\": \"A\"}]}\n";
  // Appended as a character on purpose: the string literal "\0" would count as empty and add
  // nothing.
  text += '\0';
  // Neither valid JSON nor a valid scene, so it can go unnoticed only if the tail is never looked
  // at.
  text += "{\"objects\": 5, garbage";
  std::string message = loadError(text);
  EXPECT_NE(message.find("Scenes/Broken"), std::string::npos) << message;
  EXPECT_NE(message.find("not valid JSON at line 2, column 1: a NUL byte"), std::string::npos) << message;
}

TEST_F(SceneFileTest, PiecesComeFirstAndTheSceneHangsObjectsBelowThem) {
  // The scene below names "Canvas/Label" without defining "Canvas". A parent has to come before
  // its children, so the scene loads just because the piece's objects are placed ahead of its own.
  dir_.write("scenes/Boards/Root.json", R"({"objects": [{"path": "Canvas", "rect": [0, 0, 360, 640]}]})");
  std::string message = loadError(
      R"({"include": ["Boards/Root"], "objects": [{"path": "Canvas/Label", "text": "hi"}]})");
  EXPECT_EQ(message, "");
  EXPECT_EQ(text("Canvas/Label"), "hi");
  // Both pointers must be the same object: the label hangs below the piece's Canvas and not below
  // a copy.
  EXPECT_EQ(runtime_->scene().object("Canvas/Label")->parent(), runtime_->scene().object("Canvas"));
}

TEST_F(SceneFileTest, AnObjectInAPieceAndInTheSceneIsAnError) {
  dir_.write("scenes/Boards/Root.json", R"({"objects": [{"path": "Canvas"}]})");
  std::string message = loadError(R"({"include": ["Boards/Root"], "objects": [{"path": "Canvas"}]})");
  // The message has to give both places, because the scene file alone shows the path once and the
  // clash could not be found from it.
  EXPECT_NE(message.find("the path is used twice (here and in"), std::string::npos) << message;
  EXPECT_NE(message.find("Boards/Root.json"), std::string::npos) << message;
}

TEST_F(SceneFileTest, ScenePathsThatLeaveTheScenesFolderAreRefused) {
  // This test calls the runtime directly and not through loadError, so the runtime has to be built
  // first.
  build();
  // The paths are a step to the parent folder, an absolute path, an empty part, a "." part, a
  // backslash and an empty path. Some of them could lead to a real file if they were simply joined
  // to the folder, so the form of the path has to be refused.
  for (const char* path : {"../etc/passwd", "/etc/passwd", "Scenes//Menu", "Scenes/./Menu", "Scenes\\Menu", ""}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(runtime_->open(path).ok());
  }
  // A well-formed path inside the folder still fails when there is no such file.
  EXPECT_FALSE(runtime_->open("Scenes/Missing").ok());
}

}  // namespace
}  // namespace game::testing
