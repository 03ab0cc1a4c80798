#include "engine/async/Operation.h"
#include "engine/async/Task.h"
#include "engine/core/FrameProbe.h"
#include "engine/core/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/HookRecorder.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <map>
#include <string>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;

/// Starts a routine and a task from its start hook, and creates a second recorder from the
/// routine, i.e. in the middle of phase 4.
class Driver : public HookRecorder {
public:
    Driver(Journal& journal) : HookRecorder(journal, "A"), journal_(journal) {}

protected:
    void OnStart() override {
        HookRecorder::OnStart();
        StartRoutine(Steps());
        Engine::Spawn(Waiter());
    }

private:
    Engine::Routine Steps() {
        journal_.push_back("routine.first");
        co_await Engine::WaitForNextFrame{};
        journal_.push_back("routine.second");
        Make("B");
        co_await Engine::WaitForEndOfFrame{};
        journal_.push_back("routine.endOfFrame");
    }
    Engine::Task<> Waiter() {
        journal_.push_back("task.begin");
        co_await Engine::NextFrame();
        journal_.push_back("task.resumed");
    }
    void Make(const char* label) {
        Engine::Object::Create(label).AddComponent<HookRecorder>(journal_, label);
    }
    Journal& journal_;
};

class FrameOrder : public HeadlessWorld {
protected:
    Journal journal;
    std::vector<std::string> Frame() {
        journal.clear();
        Step();
        return journal;
    }
    void AddStage(Engine::World::Stage stage, const char* label) {
        World().AddStageHook(stage, [this, label] { journal.push_back(label); });
    }
};

TEST_F(FrameOrder, PhasesRunInTheDocumentedOrder) {
    // 1/60 s frames at time scale 1.5 owe exactly one 0.02 s fixed step in each of frames 1-3.
    World().GetClock().SetTimeScale(1.5f);
    AddStage(Engine::World::Stage::Input, "input");
    AddStage(Engine::World::Stage::PhysicsStep, "physics");
    AddStage(Engine::World::Stage::Animation, "animation");
    // Registered against the frame's order: the stages keep their places all the same.
    AddStage(Engine::World::Stage::EngineLate, "engineLate");
    AddStage(Engine::World::Stage::AudioListener, "listener");
    AddStage(Engine::World::Stage::UILayout, "layout");
    AddStage(Engine::World::Stage::CameraRig, "rig");
    AddStage(Engine::World::Stage::Render, "render");

    Engine::Object::Create("A").AddComponent<Driver>(journal);
    EXPECT_THAT(journal, ElementsAre("A.OnCreate", "A.OnEnable"));

    EXPECT_THAT(Frame(),
                ElementsAre("input", "A.OnStart", "routine.first", "task.begin", "A.OnFixedUpdate", "physics",
                            "A.OnUpdate", "animation", "A.OnLateUpdate", "rig", "layout", "listener", "engineLate", "render"));
    // B is created in phase 4: it starts at the next start point, gets its late update, and no
    // update this frame.
    EXPECT_THAT(Frame(), ElementsAre("input", "A.OnFixedUpdate", "physics", "A.OnUpdate", "routine.second",
                                     "B.OnCreate", "B.OnEnable", "task.resumed", "B.OnStart", "animation",
                                     "A.OnLateUpdate", "B.OnLateUpdate", "rig", "layout", "listener", "engineLate",
                                     "render", "routine.endOfFrame"));
    EXPECT_THAT(Frame(), ElementsAre("input", "A.OnFixedUpdate", "B.OnFixedUpdate", "physics", "A.OnUpdate",
                                     "B.OnUpdate", "animation", "A.OnLateUpdate", "B.OnLateUpdate", "rig",
                                     "layout", "listener", "engineLate", "render"));
}

TEST_F(FrameOrder, AStageRunsTheHooksItHadWhenItBeganWhateverTheyAddOrRemove) {
    // The self-removing hook's label lives in its own capture: it is read after the removal, so
    // the hook must outlive its own call (a freed capture reads garbage or crashes).
    auto& world = World();
    int later = 0;
    int selfRemoving = 0;
    int added = 0;
    later = world.AddStageHook(Engine::World::Stage::EngineLate, [&, label = std::string("first")] {
        journal.push_back(label);
        world.RemoveStageHook(later);
        world.AddStageHook(Engine::World::Stage::EngineLate, [&] { journal.push_back("added"); });
        ++added;
    });
    selfRemoving = world.AddStageHook(Engine::World::Stage::EngineLate,
                                      [&, label = std::string("removes itself, then speaks")] {
                                          world.RemoveStageHook(selfRemoving);
                                          journal.push_back(label);
                                      });
    world.AddStageHook(Engine::World::Stage::EngineLate, [&] {
        journal.push_back("last");
        world.AddStageHook(Engine::World::Stage::AudioListener, [&] { journal.push_back("listener"); });
    });
    // "first" removes itself before the next hook's turn ...
    EXPECT_THAT(Frame(), ElementsAre("first", "removes itself, then speaks", "last"));
    EXPECT_EQ(1, added);
    // ... and only the hooks added meanwhile and the survivor run from the next frame.
    EXPECT_THAT(Frame(), ElementsAre("listener", "last", "added"));
}

TEST_F(FrameOrder, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int fixedSteps;
        double gameTime;
    };
    const Case cases[] = {
        {1.0f, 60, 50, 1.0},
        {1.5f, 60, 75, 1.5},
        {0.0f, 60, 0, 0.0},
        {0.5f, 120, 50, 1.0},
    };
    for (const Case& c : cases) {
        Engine::World world;
        world.GetClock().SetTimeScale(c.timeScale);
        int steps = 0;
        world.AddStageHook(Engine::World::Stage::PhysicsStep, [&] { ++steps; });
        world.StepFrames(c.frames);
        SCOPED_TRACE(c.timeScale);
        EXPECT_EQ(c.fixedSteps, steps);
        EXPECT_NEAR(c.gameTime, world.GetClock().GameTime(), 1e-6);
        EXPECT_NEAR(c.frames / 60.0, world.GetClock().UnscaledTime(), 1e-6);
        EXPECT_NEAR(c.frames / 60.0, world.GetClock().RealTime(), 1e-9);
        // The fixed clock trails game time by less than one step.
        EXPECT_LT(world.GetClock().GameTime() - world.GetClock().FixedTime(), 0.02 + 1e-9);
    }
}

class TimeProbe : public Engine::Component {
public:
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;

protected:
    void OnFixedUpdate() override { fixedDeltas.push_back(Engine::Time::DeltaTime()); }
    void OnUpdate() override { frameDeltas.push_back(Engine::Time::DeltaTime()); }
};

TEST_F(FrameOrder, DeltaReadsTheFixedStepInsideFixedStepsAndScaleChangesWaitForTheNextFrame) {
    World().GetClock().SetTimeScale(1.5f);
    auto& probe = Make("probe").AddComponent<TimeProbe>();
    Step(2);
    ASSERT_FALSE(probe.fixedDeltas.empty());
    EXPECT_FLOAT_EQ(0.02f, probe.fixedDeltas.front());
    EXPECT_FLOAT_EQ(0.025f, probe.frameDeltas.back());

    struct Pauser : Engine::Component {
        std::vector<float> seen;
        void OnUpdate() override {
            seen.push_back(Engine::Time::DeltaTime());
            Engine::Time::SetTimeScale(0.0f);
            seen.push_back(Engine::Time::DeltaTime()); // this frame's delta stays as read
        }
    };
    auto& pauser = Make("pauser").AddComponent<Pauser>();
    Step(2);
    ASSERT_EQ(4u, pauser.seen.size());
    EXPECT_FLOAT_EQ(0.025f, pauser.seen[0]);
    EXPECT_FLOAT_EQ(0.025f, pauser.seen[1]);
    EXPECT_FLOAT_EQ(0.0f, pauser.seen[2]);
}

class ThrowingHost : public Engine::Component {};

Engine::Routine WaitOnAThrowingCondition() {
    co_await Engine::WaitUntil{[]() -> bool { throw 7; }};
}

TEST_F(FrameOrder, AnExceptionOfAnyTypeIsLoggedAndTheFrameGoesOn) {
    // Thrown values that are not std::exception must stop at the frame as well.
    struct Case {
        const char* name;
        std::function<void(Engine::World&, ThrowingHost&)> arm;
    };
    const Case cases[] = {
        {"engine stage", [](Engine::World& w, ThrowingHost&) {
             w.AddStageHook(Engine::World::Stage::EngineLate, [] { throw 7; });
         }},
        {"delayed call", [](Engine::World&, ThrowingHost& h) { h.CallLater("boom", 0.0f, [] { throw 7; }); }},
        {"routine wait", [](Engine::World&, ThrowingHost& h) { h.StartRoutine(WaitOnAThrowingCondition()); }},
        {"operation", [](Engine::World&, ThrowingHost&) {
             Engine::StartOperation<int>([]() -> int { throw 7; });
         }},
        {"scene builder", [](Engine::World& w, ThrowingHost&) {
             Engine::SceneRegistry::Register("ThrowingScene", [](Engine::Scene&) { throw 7; });
             w.LoadSceneAsync("ThrowingScene");
         }},
    };
    AddStage(Engine::World::Stage::Render, "frame ended");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arm(World(), Engine::Object::Create("host").AddComponent<ThrowingHost>());
        Step(3);
        journal.clear();
        Step();
        EXPECT_THAT(journal, ElementsAre("frame ended"));
    }
}

/// Writes what the frame tells a probe into the journal, interleaved with the hooks' own lines.
class JournalProbe final : public Engine::FrameProbe {
public:
    explicit JournalProbe(Journal& journal) : journal_(journal) {}
    bool watchHooks = true;
    bool WatchesComponentHooks() const override { return watchHooks; }
    void OnPhase(const Engine::World&, Engine::FramePhase phase) override {
        journal_.push_back("phase " + std::to_string(static_cast<int>(phase)));
    }
    void OnStage(Engine::World::Stage stage, bool begin) override {
        if (stage == Engine::World::Stage::PhysicsStep) {
            journal_.push_back(begin ? "physics{" : "}physics");
        }
    }
    void OnComponentHook(const Engine::Component&, Engine::FramePhase phase, bool begin) override {
        if (phase == Engine::FramePhase::LateUpdate) {
            journal_.push_back(begin ? "late{" : "}late");
        }
    }

private:
    Journal& journal_;
};

TEST_F(FrameOrder, AnInstalledProbeSeesEveryPhaseAndBracketsStagesAndHooks) {
    World().GetClock().SetTimeScale(1.5f); // one fixed step a frame
    AddStage(Engine::World::Stage::PhysicsStep, "physics");
    Engine::Object::Create("A").AddComponent<HookRecorder>(journal, "A");
    Frame(); // A starts

    JournalProbe probe(journal);
    Engine::FrameProbe* previous = Engine::FrameProbe::Install(&probe);
    const std::vector<std::string> seen = Frame();
    EXPECT_EQ(Engine::FrameProbe::Install(previous), &probe);
    EXPECT_THAT(seen, ElementsAre("phase 1", "phase 2", "phase 3", "A.OnFixedUpdate", "physics{", "physics",
                                  "}physics", "phase 4", "A.OnUpdate", "phase 5", "phase 6", "phase 7", "late{",
                                  "A.OnLateUpdate", "}late", "phase 8", "phase 9", "phase 10", "phase 0"));
    // Removed again, it hears nothing more.
    EXPECT_THAT(Frame(), ElementsAre("A.OnFixedUpdate", "physics", "A.OnUpdate", "A.OnLateUpdate"));

    // One that watches phases only hears no hook, and the hooks still run in their places.
    probe.watchHooks = false;
    Engine::FrameProbe::Install(&probe);
    std::vector<std::string> phasesOnly = Frame();
    Engine::FrameProbe::Install(previous);
    // However many fixed steps this frame holds.
    std::erase_if(phasesOnly, [](const std::string& l) { return l == "A.OnFixedUpdate" || l.find("physics") != std::string::npos; });
    EXPECT_THAT(phasesOnly, ElementsAre("phase 1", "phase 2", "phase 3", "phase 4", "A.OnUpdate", "phase 5", "phase 6",
                                        "phase 7", "A.OnLateUpdate", "phase 8", "phase 9", "phase 10", "phase 0"));
}

/// Counts the hook calls the frame makes on each component, by its name.
class CallCounter final : public Engine::FrameProbe {
public:
    std::map<std::string, int> calls;
    void OnPhase(const Engine::World&, Engine::FramePhase) override {}
    void OnStage(Engine::World::Stage, bool) override {}
    void OnComponentHook(const Engine::Component& c, Engine::FramePhase, bool begin) override {
        calls[c.Name()] += begin ? 1 : 0;
    }
};

class Silent : public Engine::Component {};

class UpdateOnly : public Engine::Component {
public:
    UpdateOnly(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

protected:
    void OnUpdate() override { journal_.push_back(label_ + ".OnUpdate"); }

private:
    Journal& journal_;
    std::string label_;
};

TEST_F(FrameOrder, HooksAComponentDoesNotHaveAreCalledOnceAndTheOthersKeepTheirOrder) {
    World().GetClock().SetTimeScale(1.5f); // one fixed step a frame
    auto& a = Engine::Object::Create("A").AddComponent<HookRecorder>(journal, "A");
    Engine::Object::Create("silent").AddComponent<Silent>();
    Engine::Object::Create("U").AddComponent<UpdateOnly>(journal, "U");
    Engine::Object::Create("B").AddComponent<HookRecorder>(journal, "B");
    Frame(); // all start; each empty default runs once

    CallCounter counter;
    Engine::FrameProbe* previous = Engine::FrameProbe::Install(&counter);
    const std::vector<std::string> seen = Frame();
    Engine::FrameProbe::Install(previous);
    EXPECT_THAT(seen, ElementsAre("A.OnFixedUpdate", "B.OnFixedUpdate", "A.OnUpdate", "U.OnUpdate", "B.OnUpdate",
                                  "A.OnLateUpdate", "B.OnLateUpdate"));
    EXPECT_EQ(0, counter.calls["silent"]);
    EXPECT_EQ(1, counter.calls["U"]);
    EXPECT_EQ(3, counter.calls["A"]);

    // A component created later joins in creation order; a disabled one keeps its hooks.
    Engine::Object::Create("C").AddComponent<UpdateOnly>(journal, "C");
    a.SetEnabled(false);
    Frame();
    a.SetEnabled(true);
    std::vector<std::string> later = Frame();
    std::erase_if(later, [](const std::string& line) { return line.ends_with("OnFixedUpdate"); });
    EXPECT_THAT(later, ElementsAre("A.OnUpdate", "U.OnUpdate", "B.OnUpdate", "C.OnUpdate", "A.OnLateUpdate",
                                   "B.OnLateUpdate"));
}

TEST_F(FrameOrder, AComponentThatStartsLateRunsInCreationOrderOnceAndAGoneOneNeverRuns) {
    World().GetClock().SetTimeScale(1.5f); // one fixed step a frame
    // Created first but inactive: it starts only when its object is switched on, after the
    // others have been running for a frame.
    Engine::Object& sleeper = Engine::Object::Create("S");
    sleeper.SetActive(false);
    sleeper.AddComponent<HookRecorder>(journal, "S");
    Engine::Object::Create("A").AddComponent<HookRecorder>(journal, "A");
    auto& b = Engine::Object::Create("B").AddComponent<HookRecorder>(journal, "B");
    Frame();
    EXPECT_THAT(Frame(), ElementsAre("A.OnFixedUpdate", "B.OnFixedUpdate", "A.OnUpdate", "B.OnUpdate",
                                     "A.OnLateUpdate", "B.OnLateUpdate"));

    sleeper.SetActive(true);
    b.recordUpdates = false;
    EXPECT_THAT(Frame(), ElementsAre("S.OnStart", "S.OnFixedUpdate", "A.OnFixedUpdate", "S.OnUpdate", "A.OnUpdate",
                                     "S.OnLateUpdate", "A.OnLateUpdate"));

    // Started in a frame without a fixed step, then gone before the next one: no fixed step
    // ever calls it.
    World().GetClock().SetTimeScale(0.0f);
    auto& brief = Engine::Object::Create("C").AddComponent<HookRecorder>(journal, "C");
    Frame();
    Engine::Destroy(&brief.GetObject());
    Frame();
    World().GetClock().SetTimeScale(1.5f);
    const std::vector<std::string> after = Frame();
    EXPECT_EQ(0, std::count_if(after.begin(), after.end(), [](const std::string& l) { return l.starts_with("C."); }));
    EXPECT_THAT(after, ::testing::Contains("S.OnFixedUpdate"));
}

TEST_F(FrameOrder, AComponentSwitchedOffBeforeItStartedStartsOnceWhenSwitchedOnInItsPlace) {
    World().GetClock().SetTimeScale(1.5f); // one fixed step a frame
    struct Case {
        const char* name;
        /// B's object is switched off rather than B itself.
        bool objectOff;
        /// Switches B on again (A, created before it, is disabled too).
        std::function<void(HookRecorder& a, HookRecorder& b)> on;
        std::vector<std::string> frame;
    };
    // The fixed updates are left out (a frame may hold two fixed steps); every frame here holds
    // at least one, and a component that starts in a frame has its fixed update in it.
    const std::vector<std::string> bAlone = {"B.OnStart", "B.OnUpdate", "B.OnLateUpdate"};
    const Case cases[] = {
        {"enabled again", false, [](HookRecorder&, HookRecorder& b) { b.SetEnabled(true); }, bAlone},
        {"its object switched on again", true,
         [](HookRecorder&, HookRecorder& b) { b.GetObject().SetActive(true); }, bAlone},
        {"enabled and disabled again", false,
         [](HookRecorder&, HookRecorder& b) {
             b.SetEnabled(true);
             b.SetEnabled(false);
         },
         {}},
        {"enabled with a newer one", false,
         [this](HookRecorder&, HookRecorder& b) {
             b.SetEnabled(true);
             Engine::Object::Create("C").AddComponent<HookRecorder>(journal, "C");
         },
         {"B.OnStart", "C.OnStart", "B.OnUpdate", "C.OnUpdate", "B.OnLateUpdate", "C.OnLateUpdate"}},
        // In the same start point as A, after it, as creation orders them.
        {"enabled by the start hook of one made before it", false,
         [](HookRecorder& a, HookRecorder& b) {
             a.onStart = [&b] { b.SetEnabled(true); };
             a.SetEnabled(true);
         },
         {"A.OnStart", "B.OnEnable", "B.OnStart", "A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto& a = Engine::Object::Create("A").AddComponent<HookRecorder>(journal, "A");
        auto& b = Engine::Object::Create("B").AddComponent<HookRecorder>(journal, "B");
        a.SetEnabled(false);
        if (k.objectOff) {
            b.GetObject().SetActive(false);
        } else {
            b.SetEnabled(false);
        }
        EXPECT_THAT(Frame(), ElementsAre());
        EXPECT_THAT(Frame(), ElementsAre());
        k.on(a, b);
        std::vector<std::string> frame = Frame();
        const bool bFixed = std::find(frame.begin(), frame.end(), "B.OnFixedUpdate") != frame.end();
        EXPECT_EQ(!k.frame.empty(), bFixed);
        std::erase_if(frame, [](const std::string& line) { return line.ends_with("OnFixedUpdate"); });
        EXPECT_THAT(frame, ::testing::ElementsAreArray(k.frame));
        const std::vector<std::string> later = Frame();
        EXPECT_EQ(0, std::count_if(later.begin(), later.end(),
                                   [](const std::string& l) { return l.ends_with("OnStart"); }))
            << "started once";
        Engine::Destroy(&a.GetObject());
        Engine::Destroy(&b.GetObject());
        if (Engine::Object* c = World().ActiveScene().FindRoot("C")) {
            Engine::Destroy(c);
        }
        Frame();
    }
}

} // namespace
} // namespace Halvex::Tests
