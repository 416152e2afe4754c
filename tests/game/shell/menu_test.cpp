// The splash and the menu on their real scenes: launch, the mute state and
// its buttons, the click, the tier actions and quitting.
#include <optional>

#include <gtest/gtest.h>

#include "game/shell/menu_controller.h"
#include "game/shell/scene_paths.h"
#include "platform/record_keys.h"
#include "support/game_fixture.h"

namespace game::testing {
namespace {

// The tests act by taps or by direct calls on the menu controller, then read the mute state where
// it shows: the audio's pause, the controller's muted(), the two buttons and the stored record.
// MenuTest runs the game's real scenes, and its openMenu can seed the record before the
// controller's first frame reads it. A tap on a sound button toggles the mute, swaps the buttons
// and clicks in one go, so some tests call the handlers singly to tell their effects apart.
// MenuContractTest writes small scenes instead, to see which combinations of references and tap
// handlers the controller accepts when a scene opens.
const std::string kUnmute = "Canvas/Unmute";  // sesacma, shown while muted
const std::string kMute = "Canvas/Mute";      // seskapama, shown while sound plays

class MenuTest : public GameFixture {
 protected:
  // Opens the menu with "MUTED" holding `muted` (absent when nullopt) and
  // runs its first frame.
  void openMenu(std::optional<std::int32_t> muted = std::nullopt) {
    // Built ahead of open() so that there are preferences to write to before the menu starts. On a
    // runtime that already exists, leaving out `muted` keeps whatever record is there; it does not
    // erase it.
    if (!runtime_) build();
    if (muted) prefs_->setInt(records::kMuted.name, *muted);
    open(scenes::kMenu);
    frames(1);
  }
  // Looked up afresh on each call, so it follows a change of scene. The result is dereferenced
  // unchecked: the scene shown must have this object with its controller.
  MenuController& menu() { return *runtime_->scene().object("MenuController")->get<MenuController>(); }
  // Taps whichever sound button is shown, as a player would.
  void toggleSound() { ASSERT_EQ(tap(shown(kMute) ? kMute : kUnmute), Runtime::TapResult::Ok); }
  std::optional<std::int32_t> storedMuted() {
    // getInt would give its default of 0 for a missing record, which would look like a stored 0,
    // so presence is tested first.
    if (!prefs_->has(records::kMuted.name)) return std::nullopt;
    return prefs_->getInt(records::kMuted.name, 0);
  }
};

TEST_F(MenuTest, LaunchPassesFromTheSplashToTheMenuOnTheFirstFrame) {
  open(scenes::kStart);
  EXPECT_EQ(scenePath(), "Scenes/Splash");
  frames(1);
  EXPECT_EQ(scenePath(), "Scenes/Menu");
  // The first frame only changed the scene; these let the menu itself start before its state is
  // read.
  frames(2);
  // Tests that no record is present at all; a stored 0 would fail here too.
  EXPECT_FALSE(storedMuted()) << "the menu reads MUTED but does not write it";
  EXPECT_FALSE(audio().paused());
  EXPECT_TRUE(shown(kMute));
  EXPECT_FALSE(shown(kUnmute));
  ASSERT_EQ(tap(kMute), Runtime::TapResult::Ok);
  EXPECT_TRUE(audio().paused());
  EXPECT_EQ(storedMuted(), 1);
}

TEST_F(MenuTest, StoredMuteStateSetsThePauseAndTheButtonsAndOneToggleFlipsIt) {
  struct Case {
    std::optional<std::int32_t> stored;
    bool muted;
  };
  // Only 1 means muted. 2 and -1 play sound just as 0 does.
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(*c.stored);
    audio().setPaused(!c.muted);  // the menu, not what came before, decides
    openMenu(c.stored);
    EXPECT_EQ(audio().paused(), c.muted);
    EXPECT_EQ(menu().muted(), c.muted);
    EXPECT_EQ(storedMuted(), c.stored) << "starting the menu writes nothing";
    EXPECT_EQ(shown(kUnmute), c.muted) << "muted shows the button that turns sound back on";
    EXPECT_EQ(shown(kMute), !c.muted);

    toggleSound();
    EXPECT_EQ(audio().paused(), !c.muted);
    // The toggle writes the new state, not a change to the old number: from 2, which plays sound,
    // it stores 1, and from 1 it stores 0.
    EXPECT_EQ(storedMuted(), c.muted ? 0 : 1);
    EXPECT_EQ(shown(kUnmute), !c.muted);
    EXPECT_EQ(shown(kMute), c.muted);
  }
}

TEST_F(MenuTest, TwoTogglesRestoreTheStartingStateAndStoreItAsZeroOrOne) {
  // For 2 the sound plays, so the toggles store 1 and then 0: the state is back where it began,
  // but the record ends as 0 instead of 2. In the same way 1 goes to 0 and back to 1.
  for (std::int32_t stored : {0, 1, 2, -1}) {
    SCOPED_TRACE(stored);
    openMenu(stored);
    const bool before = audio().paused();
    toggleSound();
    toggleSound();
    EXPECT_EQ(audio().paused(), before);
    EXPECT_EQ(menu().muted(), before);
    EXPECT_EQ(storedMuted(), before ? 1 : 0);
    EXPECT_EQ(shown(kUnmute), before);
  }
}

TEST_F(MenuTest, MutepressOnItsOwnLeavesTheButtonsAndSwapsLeaveTheMuteState) {
  openMenu();
  // Called directly, without the swap and the click that a button's tap adds, so the pause changes
  // while the mute button stays shown.
  menu().mutepress();
  EXPECT_TRUE(audio().paused());
  EXPECT_TRUE(shown(kMute)) << "mutepress never touches the buttons";
  EXPECT_FALSE(shown(kUnmute));

  // Tries all four combinations of shown buttons. sesacmabuton must end in the same state from
  // each, which a handler that merely flipped them would not; seskapamabuton then starts from that
  // state.
  for (bool onShown : {false, true}) {
    for (bool offShown : {false, true}) {
      runtime_->scene().object(kUnmute)->setShown(onShown);
      runtime_->scene().object(kMute)->setShown(offShown);
      menu().sesacmabuton();
      EXPECT_TRUE(shown(kMute));
      EXPECT_FALSE(shown(kUnmute));
      menu().seskapamabuton();
      EXPECT_TRUE(shown(kUnmute)) << onShown << offShown;
      EXPECT_FALSE(shown(kMute));
      EXPECT_TRUE(audio().paused()) << "the swaps never change the mute state";
      // Still the 1 stored by mutepress above, after every swap.
      EXPECT_EQ(storedMuted(), 1);
    }
  }
}

TEST_F(MenuTest, EveryMenuButtonClicksAndAClickWhilePausedStillCounts) {
  openMenu(1);
  ASSERT_TRUE(audio().paused());
  menu().butonsesi();
  EXPECT_EQ(audio().started(), 1u) << "started while paused: counted, not heard";
  // The sound button's tap clicks as well as lifting the pause, so the count goes from 1 to 2.
  toggleSound();
  EXPECT_EQ(audio().started(), 2u);
  EXPECT_FALSE(audio().paused());
  ASSERT_EQ(tap("Canvas/Hard"), Runtime::TapResult::Ok);
  EXPECT_EQ(audio().started(), 3u) << "the click comes before the scene change";
}

TEST_F(MenuTest, TierButtonsLoadTheFirstSceneOfTheirTier) {
  struct Case {
    std::string button;
    std::string_view scene;
  };
  for (const Case& c : {Case{"Canvas/Medium", scenes::kMedium1}, Case{"Canvas/Hard", scenes::kHard1},
                        Case{"Canvas/SoHard", scenes::kSoHard1}}) {
    SCOPED_TRACE(c.button);
    openMenu();
    ASSERT_EQ(tap(c.button), Runtime::TapResult::Ok);
    // No frame is run in between: the new scene is in place as soon as the tap returns.
    EXPECT_EQ(scenePath(), c.scene);
    EXPECT_FALSE(runtime_->fatalError());
  }
}

TEST_F(MenuTest, EasyOffersTheTutorialUntilAnyTierRecordExistsWhateverItsText) {
  openMenu();
  ASSERT_EQ(tap("Canvas/Easy"), Runtime::TapResult::Ok);
  EXPECT_EQ(scenePath(), scenes::kTutorial);
  // The first tap had no record and led to the tutorial. From here on a record is present, and
  // even text that names no scene must be enough to skip it.
  for (std::string record : {"", "EasyScene", "SoHardScene", "not a scene at all"}) {
    SCOPED_TRACE("\"" + record + "\"");
    prefs_->setText(records::kTierRecord.name, record);
    openMenu();
    ASSERT_EQ(tap("Canvas/Easy"), Runtime::TapResult::Ok);
    EXPECT_EQ(scenePath(), scenes::kEasy1);
    // Read before the level has run a frame, so it shows what the tap itself left in the record.
    EXPECT_EQ(prefs_->describe(records::kTierRecord.name), record) << "Easy only tests the record";
  }
}

TEST_F(MenuTest, FirstLevelOfAnotherTierEndsTheTutorialOffer) {
  openMenu();
  ASSERT_EQ(tap("Canvas/Medium"), Runtime::TapResult::Ok);
  // Lets the level start. By the end of this frame the record holds the scene's bare name, without
  // the "Scenes/" folder.
  frames(1);
  EXPECT_EQ(prefs_->describe(records::kTierRecord.name), "MediumScene");
  open(scenes::kMenu);
  frames(1);
  ASSERT_EQ(tap("Canvas/Easy"), Runtime::TapResult::Ok);
  EXPECT_EQ(scenePath(), scenes::kEasy1);
}

TEST_F(MenuTest, TheMuteStateHoldsInLaterScenesAndComesBackToTheMenu) {
  openMenu();
  toggleSound();
  ASSERT_TRUE(audio().paused());
  ASSERT_EQ(tap("Canvas/Medium"), Runtime::TapResult::Ok);
  frames(30);
  EXPECT_TRUE(audio().paused()) << "in " << scenePath();

  // The Easy level holds a menu controller of its own for the way back; its
  // start reads the same record.
  open(scenes::kEasy1);
  frames(30);
  EXPECT_TRUE(audio().paused());
  ASSERT_EQ(tap("Canvas/MenuButton"), Runtime::TapResult::Ok);
  EXPECT_EQ(scenePath(), "Scenes/Menu");
  // The menu's controller needs a frame to start, and the buttons are only compared after it.
  frames(1);
  EXPECT_TRUE(audio().paused());
  EXPECT_TRUE(shown(kUnmute));
  EXPECT_FALSE(shown(kMute));
}

TEST_F(MenuTest, QuitSavesTheRecordsAndEndsTheLoop) {
  openMenu();
  toggleSound();
  ASSERT_EQ(tap("Canvas/Quit"), Runtime::TapResult::Ok);
  EXPECT_TRUE(runtime_->quitRequested());
  EXPECT_EQ(scenePath(), "Scenes/Menu");
  EXPECT_EQ(tap("Canvas/Easy"), Runtime::TapResult::Leaving) << "nothing runs after quitting";
  // The file is read while the runtime is still open, so the record must have reached the disk by
  // the quit itself and not by a later close.
  EXPECT_NE(readFile(dir_ / "data/prefs.json").find("\"MUTED\": 1"), std::string::npos);
}

// Small scenes of the test's own for the controller's scene contract.
class MenuContractTest : public GameFixture {
 protected:
  // Has to come before the first open, so that scene paths lead to the files written below.
  void SetUp() override { useOwnScenes(); }

  // Writes a new scene with a Canvas, the two sound buttons, a click source,
  // `controls` and the controller with `fields`; opens it, giving the error.
  std::string openWith(const std::string& fields, const std::string& controls = "") {
    // A fresh path each time: the catalogue keeps what it read.
    const std::string path = "Scenes/T" + std::to_string(++written_);
    // `controls` is pasted between two array entries, so a text that isn't empty must end with a
    // comma. `fields` fills a whole object and must not. The buttons start as in an unmuted menu,
    // with On hidden.
    dir_.write("scenes/" + path + ".json", R"({"objects": [
      {"path": "Canvas"},
      {"path": "Canvas/On", "shown": false},
      {"path": "Canvas/Off"},
      {"path": "Canvas/Plain"},
      {"path": "Click", "sound": "click"},)" + controls +
                                               R"(
      {"path": "M", "components": [{"type": "sahnegirisleri", "fields": {)" +
                                               fields + R"(}}]}]})");
    // The Menu handler leads to this path, so a scene has to be there for tests that tap it.
    dir_.write("scenes/Scenes/Menu.json", R"({"objects": [{"path": "Here"}]})");
    // tryOpen hands a refusal back as a value, so a test can check its wording.
    Result<void> opened = tryOpen(path);
    return opened ? "" : opened.error();
  }
  int written_ = 0;
};

TEST_F(MenuContractTest, SoundReferencesGoTogetherAndSoundHandlersNeedThem) {
  const std::string all = R"("sesacma": "Canvas/On", "seskapama": "Canvas/Off", "butonses": "Click")";
  struct Case {
    std::string fields;
    std::string controls;
    std::string error;  // empty: accepted
  };
  // The three sound references are set together or not at all, and a partial set is refused with
  // the missing ones named. Each must also lead to a fitting object. A scene with none of them may
  // still wire Menu, but not a sound handler, even as the second entry of a tap list.
  const Case cases[] = {
      {all, R"({"path": "Canvas/B", "tap": ["mutepress", "sesacmabuton", "butonsesi"]},)", ""},
      {"", R"({"path": "Canvas/B", "tap": ["Menu"]},)", ""},
      {R"("sesacma": "Canvas/On", "seskapama": "Canvas/Off")", "", "not set: butonses"},
      {R"("butonses": "Click")", "", "not set: sesacma and seskapama"},
      {R"("sesacma": "Canvas/On", "seskapama": "Canvas/Off", "butonses": "Canvas/Plain")", "",
       "object \"Canvas/Plain\" has no sound"},
      {R"("sesacma": "Canvas/Gone", "seskapama": "Canvas/Off", "butonses": "Click")", "",
       "no object at path \"Canvas/Gone\""},
      {"", R"({"path": "Canvas/B", "tap": ["mutepress"]},)",
       "the control at path \"Canvas/B\" calls mutepress, but this scene sets none of the fields"},
      {"", R"({"path": "Canvas/B", "tap": ["Menu", "butonsesi"]},)", "calls butonsesi"},
      {"", R"({"path": "Canvas/B", "tap": ["seskapamabuton"]},)", "calls seskapamabuton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields + " | " + c.controls);
    std::string error = openWith(c.fields, c.controls);
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // Whatever the cause, the error also says which object and component it comes from.
      EXPECT_NE(error.find("object \"M\": component sahnegirisleri"), std::string::npos) << error;
    }
  }
}

TEST_F(MenuContractTest, WithoutSoundButtonsTheControllerStillAppliesTheStateAndLeadsBack) {
  ASSERT_EQ(openWith("", R"({"path": "Canvas/B", "tap": ["Menu"]},)"), "");
  // Written after the scene has opened and still obeyed, because the controller reads the record
  // on its first frame and not while the scene loads.
  prefs_->setInt(records::kMuted.name, 1);
  frames(1);
  EXPECT_TRUE(audio().paused());
  auto& controller = *runtime_->scene().object("M")->get<MenuController>();
  controller.butonsesi();  // nothing to play, nothing to dereference
  controller.sesacmabuton();
  controller.seskapamabuton();
  // Direct calls get past the check on wired controls, so the handlers must cope with unset
  // references themselves; no click is counted.
  EXPECT_EQ(audio().started(), 0u);
  ASSERT_EQ(tap("Canvas/B"), Runtime::TapResult::Ok);
  EXPECT_EQ(scenePath(), "Scenes/Menu");
}

}  // namespace
}  // namespace game::testing
