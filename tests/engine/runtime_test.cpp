// The frame loop: start before update, delayed calls on game time that die
// with their scene, taps on shown controls only, and scene loads after which
// the leaving scene runs nothing more.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/probe_component.h"

namespace game::testing {
namespace {

// Steps small scenes frame by frame and checks what their components ran, in which order, and what
// taps and scene loads do in between. The probes append entries such as "p.start" or "q.update" to
// one shared log, which the tests count or compare as a whole. A scene that was opened has not
// started yet; its first frame starts it, or a tap that comes sooner. That is why many tests run
// one frame before they tap. A load asked for by a handler or an update replaces the scene before
// that tap or frame returns.
class RuntimeTest : public GameFixture {
 protected:
  void SetUp() override {
    useOwnScenes();
    // The log is static and outlives a test, so entries of an earlier one would be counted here.
    Probe::log().clear();
    // The controls cover the cases a tap can meet: "LeaveThenPoke" runs two handlers in the listed
    // order, "Hidden/Button" is bound but has a hidden parent, and "Plain" has no handler.
    dir_.write("scenes/Scenes/First.json", R"({"objects": [
      {"path": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]},
      {"path": "Q", "components": [{"type": "Probe", "fields": {"label": "q"}}]},
      {"path": "Later", "tap": ["later"]},
      {"path": "Poke", "tap": ["poke"]},
      {"path": "LeaveThenPoke", "tap": ["leave", "poke"]},
      {"path": "Hidden", "shown": false},
      {"path": "Hidden/Button", "tap": ["poke"]},
      {"path": "Plain"}
    ]})");
    dir_.write("scenes/Scenes/Spinning.json", R"({"objects": [
      {"path": "Spin", "animator": {"speed": 1}},
      {"path": "Still", "animator": {"speed": 0}}
    ]})");
    dir_.write("scenes/Scenes/Second.json", R"({"objects": [
      {"path": "S", "components": [{"type": "Probe", "fields": {"label": "s"}}]},
      {"path": "Poke", "tap": ["poke"]}
    ]})");
  }
  void extraRegistrations(ComponentRegistry& r) override {
    // Only p and q's scene needs to publish handlers; p's are found first,
    // so the scene uses one probe's table and a second probe must not clash.
    r.add("Probe", [](const ComponentContext& c) -> std::unique_ptr<Component> {
      // Both objects name the type "Probe" in the scene file; the object's name decides which
      // class is built.
      if (c.object.name() == "Q") return std::make_unique<OtherQuiet>(c);
      return std::make_unique<Probe>(c);
    });
  }

  // Publishes no handler, so "poke" and the others have one owner in the scene. A second publisher
  // of the same name would make the scene fail to load.
  class OtherQuiet final : public Component {
   public:
    explicit OtherQuiet(const ComponentContext& c) : Component(c) {}
    // The value is thrown away, but the field has to be read: a field that no component asks for
    // is rejected as unknown.
    void bind(SceneBinder& b) override { (void)b.string("label"); }
    void start() override { Probe::log().push_back("q.start"); }
    void update() override { Probe::log().push_back("q.update"); }
  };

  // Counts entries equal to the whole text. std::count returns a signed number, and the cast lets
  // it be compared with 0u and 1u.
  std::size_t count(const std::string& entry) {
    auto& log = Probe::log();
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
  }
};

TEST_F(RuntimeTest, StartsEveryComponentOnceBeforeAnyUpdate) {
  open("Scenes/First");
  frames(2);
  // All starts come before the first update, and within a frame the components run in the order of
  // the scene file.
  std::vector<std::string> expected{"p.start", "q.start", "p.update", "q.update", "p.update", "q.update"};
  EXPECT_EQ(Probe::log(), expected);
}

// The delay of 1.5 seconds is 90 frames at 60 a second. The second request is made 30 frames after
// the first. After 59 more frames the first has waited 89 and must not fire; one more makes 90.
// The second has then waited 60, so it fires 30 frames later, not together with the first.
TEST_F(RuntimeTest, EachDelayedCallFiresOnItsOwnAfterItsDelay) {
  open("Scenes/First");
  frames(1);
  ASSERT_EQ(tap("Later"), Runtime::TapResult::Ok);
  frames(30);
  ASSERT_EQ(tap("Later"), Runtime::TapResult::Ok);
  frames(59);
  EXPECT_EQ(count("p.poke@0"), 0u) << "1.5 s have not passed yet";
  frames(1);
  EXPECT_EQ(count("p.poke@0"), 1u) << "the first request fires 90 frames after it was made";
  frames(29);
  EXPECT_EQ(count("p.poke@0"), 1u);
  frames(1);
  EXPECT_EQ(count("p.poke@0"), 2u) << "requests are never merged";
}

// Zero means the scene needs a frame now, a positive number is the time to the next delayed call,
// and nullopt means it can rest until something is tapped.
TEST_F(RuntimeTest, TellsWhenTheSceneCanNextChangeByItself) {
  open("Scenes/First");
  EXPECT_EQ(runtime_->secondsUntilDue(), 0.0) << "its components have not started";
  frames(1);
  EXPECT_EQ(runtime_->secondsUntilDue(), std::nullopt) << "nothing happens until a tap";
  ASSERT_EQ(tap("Later"), Runtime::TapResult::Ok);
  frames(30);
  ASSERT_EQ(tap("Later"), Runtime::TapResult::Ok);
  ASSERT_TRUE(runtime_->secondsUntilDue());
  // The first call has waited 30 of its 90 frames, so 60 are left, which is 1.0 second. After
  // those 60 the first has fired and the second has 30 to go, which is 0.5.
  EXPECT_NEAR(*runtime_->secondsUntilDue(), 1.0, 1e-6) << "the earlier of the two calls";
  frames(60);
  EXPECT_NEAR(*runtime_->secondsUntilDue(), 0.5, 1e-6);
  frames(30);
  EXPECT_EQ(runtime_->secondsUntilDue(), std::nullopt);
  ASSERT_EQ(tap("LeaveThenPoke"), Runtime::TapResult::Ok);
  EXPECT_EQ(runtime_->secondsUntilDue(), 0.0) << "the next scene has not started";

  open("Scenes/Spinning");
  frames(1);
  EXPECT_EQ(runtime_->secondsUntilDue(), 0.0) << "an animator plays";
  // "Still" already has speed 0, so stopping this one leaves no animator that moves.
  runtime_->scene().object("Spin")->animator()->setSpeed(0);
  EXPECT_EQ(runtime_->secondsUntilDue(), std::nullopt) << "every animator holds its frame";
}

TEST_F(RuntimeTest, ADelayedCallOfAnUnknownHandlerIsNamedAndDropped) {
  dir_.write("scenes/Scenes/Typo.json", R"({"objects": [
    {"path": "Canvas"},
    {"path": "Canvas/P", "components": [{"type": "Probe"}]},
    {"path": "Canvas/Typo", "tap": ["laterUnknown"]}
  ]})");
  open("Scenes/Typo");
  frames(1);
  // Drops whatever loading the scene may have reported, so that the count below is for the tap
  // alone.
  warnings.clear();
  EXPECT_EQ(tap("Canvas/Typo"), Runtime::TapResult::Ok);
  ASSERT_EQ(warnings.size(), 1u);
  const std::string& warning = warnings[0];
  EXPECT_NE(warning.find("object \"Canvas/P\""), std::string::npos) << warning;
  EXPECT_NE(warning.find("pokee"), std::string::npos) << warning;
  // The name is looked up when the call is requested: the warning is there before another frame
  // runs, and nothing is queued. The 100 frames that follow go past the 90 a queued call would
  // have needed.
  EXPECT_EQ(runtime_->pendingCalls(), 0u);
  frames(100);
}

TEST_F(RuntimeTest, DelayedCallsDieWithTheirScene) {
  open("Scenes/First");
  frames(1);
  // Leaves a call pending when the next tap changes the scene. The 200 frames below are more than
  // twice its delay, so a call that survived would have shown itself.
  tap("Later");
  tap("LeaveThenPoke");
  EXPECT_EQ(scenePath(), "Scenes/Second");
  frames(200);
  EXPECT_EQ(count("p.poke@0"), 0u);
  EXPECT_EQ(runtime_->pendingCalls(), 0u);
}

// "leave" asks for the new scene and "poke" comes second on the same control, so it is skipped.
// The scene has already changed when tap returns, but its components start later.
TEST_F(RuntimeTest, NoHandlerRunsAfterALoadIsRequested) {
  open("Scenes/First");
  frames(1);
  EXPECT_EQ(tap("LeaveThenPoke"), Runtime::TapResult::Ok);
  EXPECT_EQ(count("p.leave@0"), 1u);
  EXPECT_EQ(count("p.poke@0"), 0u) << "the second handler of the control must not run";
  EXPECT_EQ(scenePath(), "Scenes/Second");
  EXPECT_EQ(count("s.start"), 0u) << "the new scene starts with the next frame";
  frames(1);
  EXPECT_EQ(count("s.start"), 1u);
}

// Two quick taps: the second lands on the new scene before its first frame.
TEST_F(RuntimeTest, ATapBeforeTheFirstFrameStartsTheSceneFirst) {
  open("Scenes/First");
  frames(1);
  ASSERT_EQ(tap("LeaveThenPoke"), Runtime::TapResult::Ok);
  ASSERT_EQ(scenePath(), "Scenes/Second");
  EXPECT_EQ(tap("Poke"), Runtime::TapResult::Ok);
  EXPECT_EQ(count("s.start"), 1u);
  // Compares positions in the log: the start has to stand before the handler that the same tap
  // runs.
  EXPECT_LT(std::find(Probe::log().begin(), Probe::log().end(), "s.start"),
            std::find(Probe::log().begin(), Probe::log().end(), "s.poke@0"));
  // The tap did the starting, so this frame goes straight to the first update.
  frames(1);
  EXPECT_EQ(count("s.start"), 1u) << "started once";
  EXPECT_EQ(count("s.update"), 1u);
}

TEST_F(RuntimeTest, ALoadRequestedInAFrameEndsThatScenesWork) {
  dir_.write("scenes/Scenes/Leaving.json", R"({"objects": [
    {"path": "A", "components": [{"type": "Probe", "fields": {"label": "a", "loadOnUpdate": "Scenes/Second"}}]},
    {"path": "B", "components": [{"type": "Probe", "fields": {"label": "b"}}]}
  ]})");
  open("Scenes/Leaving");
  frames(1);
  // A asks for the load during its own update and stands before B in the file, so B's turn never
  // comes.
  EXPECT_EQ(count("a.update"), 1u);
  EXPECT_EQ(count("b.update"), 0u) << "later components of a leaving scene are not updated";
  EXPECT_EQ(scenePath(), "Scenes/Second");
}

// A level's start may write a score; a tap that lands before the first
// frame starts the scene, so its records must reach the disk with that tap
// even when the tap itself uses nothing.
TEST_F(RuntimeTest, ATapThatStartsTheSceneSavesWhatTheStartWrote) {
  dir_.write("scenes/Scenes/Counting.json", R"({"objects": [
    {"path": "P", "components": [{"type": "Probe", "fields": {"countOnStart": "skore"}}]},
    {"path": "Plain"}
  ]})");
  open("Scenes/Counting");
  // Unbound is the answer, yet the scene was started on the way to it, and the start raised the
  // count to 1.
  EXPECT_EQ(tap("Plain"), Runtime::TapResult::Unbound);
  EXPECT_EQ(prefs_->getInt("skore"), 1);
  EXPECT_FALSE(prefs_->dirty()) << "saved by the tap";
}

TEST_F(RuntimeTest, AControlWhoseHandlerWaitsTakesNoTapUntilItIsReady) {
  open("Scenes/First");
  frames(1);
  // The reference points into the playing scene, so it may be used just as long as that scene is
  // not replaced; the taps below keep "Scenes/First" in place.
  Probe& p = *runtime_->scene().object("P")->get<Probe>();
  p.pokeWaits = true;
  EXPECT_EQ(runtime_->scene().object("Poke")->waiting()->reason, "poke waits");
  // All handlers of the control are asked before the first one runs. "leave" is listed first and
  // does not wait, yet it must not run either, or the scene would change with half of the tap
  // done.
  EXPECT_EQ(tap("LeaveThenPoke"), Runtime::TapResult::Waiting) << "one waiting handler holds the whole control";
  EXPECT_EQ(tap("Later"), Runtime::TapResult::Ok) << "other handlers do not wait";
  EXPECT_EQ(count("p.leave@0"), 0u);
  EXPECT_EQ(scenePath(), "Scenes/First");
  p.pokeWaits = false;
  EXPECT_FALSE(runtime_->scene().object("Poke")->waiting());
  EXPECT_EQ(tap("Poke"), Runtime::TapResult::Ok);
  EXPECT_EQ(count("p.poke@0"), 1u);
}

// The answers tell apart a path that does not exist, a control that cannot be seen and one without
// handlers. "Hidden/Button" has a handler, so being hidden is judged before anything is run.
TEST_F(RuntimeTest, TapsReachShownBoundControlsOnly) {
  open("Scenes/First");
  frames(1);
  EXPECT_EQ(tap("Nowhere"), Runtime::TapResult::Absent);
  EXPECT_EQ(tap("Hidden/Button"), Runtime::TapResult::Hidden) << "a hidden parent hides its children";
  EXPECT_EQ(tap("Plain"), Runtime::TapResult::Unbound);
  EXPECT_EQ(tap("Poke"), Runtime::TapResult::Ok);
  EXPECT_EQ(count("p.poke@0"), 1u);
}

TEST_F(RuntimeTest, FindSeesShownObjectsOnly) {
  open("Scenes/First");
  EXPECT_NE(runtime_->find("Plain"), nullptr);
  EXPECT_EQ(runtime_->find("Hidden"), nullptr);
  EXPECT_EQ(runtime_->find("Hidden/Button"), nullptr);
  EXPECT_EQ(runtime_->findByName("Button"), nullptr);
  // scene().object() reaches hidden objects as well, unlike find() and findByName(). Showing the
  // parent is enough for the child to be found.
  runtime_->scene().object("Hidden")->setShown(true);
  EXPECT_NE(runtime_->findByName("Button"), nullptr);
}

// The launch check builds every scene and throws it away; the one playing
// is not touched, and a scene that cannot be read does not replace it.
TEST_F(RuntimeTest, ACheckOrAFailedOpenLeavesThePlayingSceneAlone) {
  dir_.write("scenes/Scenes/Broken.json", R"({"objects": [{"path": "A", "components": [{"type": "Nope"}]}]})");
  open("Scenes/First");
  frames(1);

  Result<void> broken = runtime_->check("Scenes/Broken");
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().find("Scenes/Broken.json: object \"A\": no component type \"Nope\""), std::string::npos)
      << broken.error();
  Result<void> second = runtime_->check("Scenes/Second");
  EXPECT_TRUE(second.ok()) << second.error();
  // Here a missing scene is an error handed back to the caller, and the old scene plays on. When a
  // playing scene asks for a missing one, the loop stops instead, as the next test shows.
  Result<void> missing = runtime_->open("Scenes/Missing");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("no scene file"), std::string::npos) << missing.error();

  frames(1);
  EXPECT_EQ(scenePath(), "Scenes/First");
  EXPECT_EQ(count("s.start"), 0u) << "a checked scene never starts";
  // One update from the frame before the checks and one from the frame after them: nothing was
  // restarted or skipped.
  EXPECT_EQ(count("p.update"), 2u);
}

// The load is requested from an update, where no caller can take an error, so the runtime keeps
// the message in fatalError() and is left without a scene. Further frames must be harmless in that
// state.
TEST_F(RuntimeTest, AMissingNextSceneStopsTheLoopWithItsName) {
  dir_.write("scenes/Scenes/Dangling.json", R"({"objects": [
    {"path": "A", "components": [{"type": "Probe", "fields": {"loadOnUpdate": "Scenes/Gone"}}]}
  ]})");
  open("Scenes/Dangling");
  frames(1);
  ASSERT_TRUE(runtime_->fatalError().has_value());
  EXPECT_NE(runtime_->fatalError()->find("Scenes/Gone"), std::string::npos);
  frames(3);  // and nothing runs on a missing scene
  EXPECT_FALSE(runtime_->hasScene());
}

}  // namespace
}  // namespace game::testing
