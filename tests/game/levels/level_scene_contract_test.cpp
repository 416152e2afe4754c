// A level scene that lacks a board path, a reference or a binding its level
// needs is rejected at load with a message naming the file, the object and
// what is missing. Each case is the real scene, flattened into one file with
// one thing taken away.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/component_registry.h"
#include "platform/scene_binder.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace game::testing {
namespace {

using nlohmann::json;

// A malformed scene file makes json::parse throw, so the test stops there rather than going on
// with an empty document.
json readJson(const std::filesystem::path& file) { return json::parse(readFile(file)); }

// The scene with its pieces' objects inlined, pieces first, as the loader
// reads them.
json flattened(const std::string& scene) {
  const std::filesystem::path dir = TAPSUM_SCENES_DIR;
  json doc = readJson(dir / (scene + ".json"));
  json objects = json::array();
  // A scene without an "include" list yields an empty array here and skips the loop. Piece names
  // resolve against the scenes directory, not the including scene's folder, and only the piece's
  // own objects are copied: an include inside a piece is not followed.
  for (const json& piece : doc.value("include", json::array())) {
    const json pieceDoc = readJson(dir / (piece.get<std::string>() + ".json"));
    for (const json& o : pieceDoc["objects"]) objects.push_back(o);
  }
  for (const json& o : doc["objects"]) objects.push_back(o);
  // Only the object list survives. Leaving out "include" matters: with it the loader would meet
  // the pieces' objects a second time, and an object dropped by a case could come back from its
  // piece.
  return json{{"objects", objects}};
}

// Returns a reference into the scene, so edits through it change the document itself. It holds
// only until the object list grows or shrinks. A wrong path throws, which keeps a mistyped case
// from passing for a change that was made.
json& objectAt(json& scene, const std::string& path) {
  for (json& o : scene["objects"]) {
    if (o["path"] == path) return o;
  }
  throw std::runtime_error("the scene has no object " + path);
}

// Relies on the level component being the first one listed on "Controller".
json& controllerFields(json& scene) { return objectAt(scene, "Controller")["components"][0]["fields"]; }

using Change = std::function<void(json&)>;

// Takes away the object and everything beneath it. The added slash keeps siblings with a longer
// name: dropping "Canvas/Panel/Button1" removes "Canvas/Panel/Button1/rast1text" but leaves
// "Canvas/Panel/Button18". If no path matches, the scene stays intact, and the case then fails
// because the scene still loads.
Change dropObject(std::string path) {
  return [path](json& scene) {
    auto& list = scene["objects"];
    // std::erase_if works on the underlying vector, not on a json value, hence the typed
    // reference.
    std::erase_if(list.get_ref<json::array_t&>(), [&](const json& o) {
      const std::string p = o["path"];
      return p == path || p.starts_with(path + "/");
    });
  };
}
// The object stays in the file, only not shown. Hiding a parent is enough to hide its text:
// Board12HiddenSlot hides Button13 and expects the complaint about Button13/rast13text.
Change hide(const std::string& path) {
  return [path](json& scene) { objectAt(scene, path)["shown"] = false; };
}
Change dropField(const std::string& field) {
  return [field](json& scene) { controllerFields(scene).erase(field); };
}
// Overwrites the field, or adds it when the scene has none. TutorialKeepsNoScore depends on the
// adding, since it expects the new field to be refused as unknown.
Change setField(const std::string& field, const std::string& value) {
  return [field, value](json& scene) { controllerFields(scene)[field] = value; };
}
// Replaces the whole handler list. An empty list removes the "tap" key instead of leaving an empty
// array, so the control is written as one that calls nothing.
Change setTap(const std::string& path, const std::vector<std::string>& handlers) {
  return [path, handlers](json& scene) {
    if (handlers.empty()) {
      objectAt(scene, path).erase("tap");
    } else {
      objectAt(scene, path)["tap"] = handlers;
    }
  };
}
// Changes only the component's type and leaves its fields, so the object is still found by name
// and the check of what it holds is the one that must fail.
Change videoComponent(const std::string& type) {
  return [type](json& scene) { objectAt(scene, "VideoReklam")["components"][0]["type"] = type; };
}
// Points the holder at another level's score, which suits only scenes that have a separate
// "ScoreHolder" object. The first levels used below carry the score on "Controller" itself.
Change holderOf(const std::string& type) {
  return [type](json& scene) { objectAt(scene, "ScoreHolder")["components"][0]["fields"]["of"] = type; };
}

// One rejection to provoke: the change is applied to a copy of the flattened scene, and the
// message is looked for as a substring of the load error.
struct Case {
  const char* name;
  const char* scene;
  Change change;
  const char* message;  // what the rejection must say about the controller
};

// The cases differ by board because the same role sits on different elements: the result text is
// on Button18 with 12 candidates, Button22 with 16 and Button27 with 20. When a board's layout
// moves, the path in the change and the path in the message must move together.
const Case kCases[] = {
    // The 12-candidate board, on a later Easy level and on the tutorial.
    {"Board12ResultText", "Scenes/EasyScene1", dropObject("Canvas/Panel/Button18/rast18text"),
     "needs a text element at path \"Canvas/Panel/Button18/rast18text\""},
    {"Board12HiddenSlot", "Scenes/EasyScene1", hide("Canvas/Panel/Button13"),
     "needs the text element at path \"Canvas/Panel/Button13/rast13text\" shown when the scene starts"},
    {"Board12Holder", "Scenes/EasyScene1", dropField("skordeger"), "field skordeger is not set"},
    {"Board12HolderOfAnotherTier", "Scenes/EasyScene1", holderOf("mediumscene"),
     "field skordeger: object \"ScoreHolder\" holds no GameBir score holder"},
    {"Board12Pick", "Scenes/EasyScene1", setTap("Canvas/Panel/Button12", {}),
     "needs the control at path \"Canvas/Panel/Button12\" to call butontiklandi12"},
    {"Board12Hint2", "Scenes/EasyScene1", setTap("Canvas/Hint2Panel/Hint2", {}), "needs a control that calls ipucu3"},
    {"Board12ScoreLabel", "Scenes/MediumScene", dropField("skortxt"), "field skortxt is not set"},
    // The rewarded video the hints show, on every level but the tutorial.
    {"RewardedVideoObject", "Scenes/EasyScene1", dropObject("VideoReklam"),
     "needs a shown object named \"VideoReklam\""},
    {"RewardedVideoHidden", "Scenes/MediumScene 2", hide("VideoReklam"), "needs a shown object named \"VideoReklam\""},
    {"RewardedVideoComponent", "Scenes/HardScene 3", videoComponent("Reklam"),
     "needs the object named \"VideoReklam\" to hold a Videoreklam component"},
    {"RewardedVideoOnSoHard", "Scenes/SoHardScene", dropObject("VideoReklam"),
     "needs a shown object named \"VideoReklam\""},
    {"TutorialContinue", "Scenes/animasyon", setTap("Canvas/ContinuePanel/Continue", {}),
     "needs a control that calls cntbutton"},
    {"TutorialContinuePanel", "Scenes/animasyon", dropField("continuepanel"), "field continuepanel is not set"},
    {"TutorialKeepsNoScore", "Scenes/animasyon", setField("skortxt", "Canvas/Title"), "unknown field skortxt"},
    {"TutorialHint1", "Scenes/animasyon", setTap("Canvas/Hint1Panel/Hint1", {}), "needs a control that calls ipucu1"},
    // The Hard board.
    {"HardResultText", "Scenes/HardScene 1", dropObject("Canvas/Panel/Button22/rast22text"),
     "needs a text element at path \"Canvas/Panel/Button22/rast22text\""},
    {"HardExtraCandidate", "Scenes/HardScene", dropObject("Canvas/Panel/Button19"),
     "needs a text element at path \"Canvas/Panel/Button19/rast19text\""},
    {"HardPickToTheWrongSlot", "Scenes/HardScene 1", setTap("Canvas/Panel/Button21", {"butontiklandi20"}),
     "needs the control at path \"Canvas/Panel/Button21\" to call butontiklandi21"},
    {"HardHolderOfAnotherTier", "Scenes/HardScene 2", holderOf("GameBir"),
     "field skordeger: object \"ScoreHolder\" holds no hardsacenebir score holder"},
    {"HardAnimator", "Scenes/HardScene", setField("dogruanim", "Canvas/Wrong"),
     "field dogruanim: object \"Canvas/Wrong\" has no animator"},
    {"HardWrongImage", "Scenes/HardScene 3", dropField("yanlis"), "field yanlis is not set"},
    // The So-hard board and its slot E.
    {"SoHardSlotE", "Scenes/SoHardScene 1", dropObject("Canvas/Panel/Button26/rast26text"),
     "needs a text element at path \"Canvas/Panel/Button26/rast26text\""},
    {"SoHardResultText", "Scenes/SoHardScene", dropObject("Canvas/Panel/Button27"),
     "needs a text element at path \"Canvas/Panel/Button27/rast27text\""},
    {"SoHardSlotECandidate", "Scenes/SoHardScene3", setTap("Canvas/Panel/Button25", {}),
     "needs the control at path \"Canvas/Panel/Button25\" to call butontiklandi26dort"},
    {"SoHardSlotECandidatesSwapped", "Scenes/SoHardScene3", setTap("Canvas/Panel/Button24", {"butontiklandi26bir"}),
     "needs the control at path \"Canvas/Panel/Button24\" to call butontiklandi26uc"},
    {"SoHardHintPanel", "Scenes/SoHardScene 1", setField("ipucu2panel", "Canvas/Nowhere"),
     "field ipucu2panel: no object at path \"Canvas/Nowhere\""},
    {"SoHardContinue", "Scenes/SoHardScene", setTap("Canvas/ContinuePanel/Continue", {}),
     "needs a control that calls cntbutton"},
};

// GoogleTest finds this by argument lookup and prints the case name on failure, instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LevelSceneContractTest : public GameFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(LevelSceneContractTest, RejectsTheSceneNamingWhatIsMissing) {
  const Case& c = GetParam();
  useOwnScenes();
  json intact = flattened(c.scene);
  // Written under the scene's own name, so the same path opens first the intact and then the
  // broken version.
  dir_.write("scenes/" + std::string(c.scene) + ".json", intact.dump(1));
  {
    // The control run: it shows that flattening alone does no harm, so the later rejection can
    // only be put down to the change.
    Result<void> opened = tryOpen(c.scene);
    ASSERT_TRUE(opened.ok()) << "the flattened scene loads before the change: " << opened.error();
  }

  // A deep copy, so the change does not touch the intact document.
  json broken = intact;
  c.change(broken);
  dir_.write("scenes/" + std::string(c.scene) + ".json", broken.dump(1));
  // The intact scene is still open from the control run. Closing and building again gives the
  // broken file a fresh runtime to load into.
  close();
  build();
  Result<void> opened = runtime_->open(c.scene);
  ASSERT_FALSE(opened.ok()) << "the broken scene loaded";
  const std::string& message = opened.error();
  // The prefix stops after "component " because the component's type differs from level to level.
  // The path, the object and the detail are fixed by the case.
  EXPECT_NE(message.find(std::string(c.scene) + ".json: object \"Controller\": component "), std::string::npos)
      << message;
  EXPECT_NE(message.find(c.message), std::string::npos) << message;
}

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// which binds the names in the table above.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryBoard, LevelSceneContractTest, ::testing::ValuesIn(kCases), caseName);

// Without a record, a tier's score is what the scene gives its holder, under
// the holder's own field name: "skore" on the Hard holder, "skor" on the
// others. The other name is refused, not silently dropped.
using HolderStartTest = GameFixture;

TEST_F(HolderStartTest, TheSceneGivesTheStartingScoreUnderTheHoldersFieldName) {
  struct Case {
    const char* scene;
    const char* holder;  // the object whose component carries the score
    const char* field;
    const char* otherField;
  };
  // These pair first levels, whose controller holds the score, with later ones that have a
  // separate holder. "Scenes/HardScene 1" would not fit: starting that level adds one to the
  // stored score, while this test expects the given number unchanged and nothing stored.
  const Case cases[] = {
      {"Scenes/EasyScene", "Controller", "skor", "skore"},   {"Scenes/MediumScene 1", "ScoreHolder", "skor", "skore"},
      {"Scenes/HardScene", "Controller", "skore", "skor"},   {"Scenes/HardScene 2", "ScoreHolder", "skore", "skor"},
      {"Scenes/SoHardScene", "Controller", "skor", "skore"},
  };
  useOwnScenes();
  int written = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each scene is tried twice, once with the right name and once with the other, making ten
    // files, Start1 to Start10. A new file name per try keeps one attempt from overwriting
    // another.
    for (const char* field : {c.field, c.otherField}) {
      json scene = flattened(c.scene);
      objectAt(scene, c.holder)["components"][0]["fields"][field] = 12;
      const std::string path = "Scenes/Start" + std::to_string(++written);
      dir_.write("scenes/" + path + ".json", scene.dump(1));
      std::string error;
      // The result is declared in the if, so it is still in scope in the else branch, where the
      // error is read.
      if (Result<void> opened = tryOpen(path); opened) {
        frames(1);
      } else {
        error = opened.error();
      }
      // Compares pointers, not text. That is enough because field was copied from one of these two
      // members of the same case.
      if (field == c.field) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(text("Canvas/Score"), "12");
        // The four keys are the tiers' stored scores. The 12 on the label must therefore come from
        // the scene, not from a record.
        EXPECT_FALSE(prefs_->has("skor") || prefs_->has("skorb") || prefs_->has("skore") || prefs_->has("skora"))
            << "a level's start stores no score";
      } else {
        EXPECT_NE(error.find("object \"" + std::string(c.holder) + "\": component "), std::string::npos) << error;
        EXPECT_NE(error.find("unknown field " + std::string(field)), std::string::npos) << error;
      }
    }
  }
}

// A scene file may list the score holder after the level that refers to it;
// the check of its tier holds all the same.
using HolderOrderTest = GameFixture;

TEST_F(HolderOrderTest, AHolderListedAfterItsLevelServesAndAWrongOneIsStillRefused) {
  struct Case {
    const char* scene;
    const char* of;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"Scenes/EasyScene1", "GameBir", ""},
      {"Scenes/HardScene 3", "hardsacenebir", ""},
      {"Scenes/MediumScene 2", "GameBir",
       "Scenes/MediumScene 2.json: object \"ScoreHolder\": component ScoreHolder: field of: \"GameBir\" is not the "
       "mediumscene score holder that the level at \"Controller\" needs in its field skordeger"},
  };
  useOwnScenes();
  build();
  // Both accepted cases read 7 from their own tier's key. The Medium case needs no record, as it
  // is refused before a score is shown.
  prefs_->setInt("skor", 7);
  prefs_->setInt("skore", 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    json scene = flattened(c.scene);
    // A copy, not a reference, because the next line removes the original from the list.
    json holder = objectAt(scene, "ScoreHolder");
    dropObject("ScoreHolder")(scene);
    holder["components"][0]["fields"]["of"] = c.of;
    // Appending puts the holder behind "Controller". In that order the refusal is expected on
    // "ScoreHolder", whereas the contract cases above expect it on "Controller".
    scene["objects"].push_back(holder);
    dir_.write("scenes/" + std::string(c.scene) + ".json", scene.dump(1));
    std::string error;
    if (Result<void> opened = tryOpen(c.scene); opened) {
      frames(1);
    } else {
      error = opened.error();
    }
    if (*c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(text("Canvas/Score"), "7") << "the level reads and shows its holder's score";
    }
  }
}

// A scene that hides two slots while it starts, before the level's own start
// looks its board up, breaks the contract after the load checked it. The
// level plays on, and each hidden slot keeps a text of its own.
class Hider final : public Component {
 public:
  using Component::Component;
  // Only looks the two objects up. Hiding them here would be too early, since the load check
  // requires the slots to be shown.
  void bind(SceneBinder& binder) override {
    first = binder.object("first");
    second = binder.object("second");
  }
  void start() override {
    first->setShown(false);
    second->setShown(false);
  }
  bool wantsUpdate() const override { return false; }
  // Set by bind and used by start; this component never deletes them.
  GameObject* first = nullptr;
  GameObject* second = nullptr;
};

class HiddenAtStartTest : public GameFixture {
 protected:
  // Makes the type name "Hider" known to the loader, so that the scene written below can use it.
  void extraRegistrations(ComponentRegistry& registry) override { registry.add<Hider>("Hider"); }
};

TEST_F(HiddenAtStartTest, EachSlotHiddenBeforeTheLevelStartsKeepsItsOwnText) {
  useOwnScenes();
  json scene = flattened("Scenes/EasyScene");
  // Inserted at the front so that Hider starts before the level's controller. The extra braces
  // around the component make "components" an array holding one object.
  scene["objects"].insert(
      scene["objects"].begin(),
      json{{"path", "Hider"},
           {"components",
            {{{"type", "Hider"},
              {"fields", {{"first", "Canvas/Panel/Button13"}, {"second", "Canvas/Panel/Button15"}}}}}}});
  dir_.write("scenes/Scenes/EasyScene.json", scene.dump(1));
  //                  r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11 r12
  random.queued = {3, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1};
  open("Scenes/EasyScene");
  frames(1);
  ASSERT_FALSE(shown("Canvas/Panel/Button13"));
  ASSERT_EQ(tap("Canvas/Panel/Button1"), Runtime::TapResult::Ok);  // 3 into the hidden slot A
  ASSERT_EQ(tap("Canvas/Panel/Button7"), Runtime::TapResult::Ok);  // 5 into the hidden slot C
  // No candidate shows a 2, so slot B, which is still visible, is filled by hand.
  setText("Canvas/Panel/Button14/rast14text", "2");
  frames(1);
  // Slot D was never filled and counts as 0. If the two hidden slots shared one text, the later 5
  // would replace the 3 and the result would be 5 x 2 + 0 - 5 = 5. The target is 3 x 1 + 1 - 5 =
  // -1, so the board stays unsolved.
  EXPECT_EQ(text("Canvas/Panel/Button18/rast18text"), "1") << "3 x 2 + 0 - 5";
}

}  // namespace
}  // namespace game::testing
