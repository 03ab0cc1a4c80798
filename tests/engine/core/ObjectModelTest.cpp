/*
 * Exercises the object model on a headless world: handles, activation, hook order, batches,
 * lookups, transforms, callbacks and scene loads. Recorders attached to objects append their label
 * and hook name to one shared journal, which is then compared with the exact expected order.
 * Outside a batch, creation, activation and destruction run their hooks inside the call, so the
 * journal is read straight after it; starts, updates, memory reclaiming and scene loads need a
 * Step. Where setup itself runs hooks, the journal is cleared before the part under test, or the
 * setup entries would join the comparison.
 */
#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/HookRecorder.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;

class ObjectModel : public HeadlessWorld {
protected:
    // One list shared by the recorders of a test, so entries from different objects stand in the
    // order in which the hooks really ran.
    Journal journal;
    // Attaches a recorder that writes to the journal under the given label, with update entries
    // off so a Step adds no per-frame noise. On an active object outside a batch, OnCreate and
    // OnEnable have already run when this returns; a callback for them can only be set in time
    // inside a batch.
    HookRecorder& Recorder(Engine::Object& o, const std::string& label) {
        auto& r = o.AddComponent<HookRecorder>(journal, label);
        r.recordUpdates = false;
        return r;
    }
};

// Destroying the parent alone must empty the handles to its child and to the child's component as
// well, while the objects themselves stay in memory until Step ends the frame.
TEST_F(ObjectModel, HandlesReadEmptyTheMomentDestroyReturnsAndMemoryWaitsForTheFrameEnd) {
    auto& parent = Make("parent");
    auto& child = Make("child", &parent);
    auto& comp = Recorder(child, "c");
    Engine::Ref<Engine::Object> parentRef(&parent);
    Engine::Ref<Engine::Object> childRef(&child);
    Engine::Ref<HookRecorder> compRef(&comp);
    // A handle converted to the base type has to notice the destruction on its own, just like the
    // one it was made from.
    Engine::Ref<Engine::Component> asBase = compRef;

    Engine::Destroy(&parent);

    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(compRef == nullptr);
    EXPECT_EQ(Engine::Ref<Engine::Object>(), parentRef);
    // A raw pointer held by the running call is still valid until the frame ends.
    EXPECT_TRUE(child.IsDestroyed());
    // Only "more than none" is checked, so the test doesn't depend on how many entries a destroyed
    // tree puts in the queue.
    EXPECT_GT(World().PendingReclaimCount(), 0);
    Step();
    EXPECT_EQ(0, World().PendingReclaimCount());
    EXPECT_EQ(0, World().LiveComponentCount());
    // A handle made afterwards from a stale slot stays empty even when the slot is reused.
    auto& fresh = Make("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(Engine::Ref<Engine::Object>(&fresh));
}

TEST_F(ObjectModel, EnableAndDisableRunSynchronouslyInHierarchyOrderAndReverse) {
    auto& root = Make("root");
    // Deactivated before anything is attached, so the components added below, the child's
    // included, hold back their creation hooks until the first activation.
    root.SetActive(false);
    auto& child = Make("child", &root);
    Recorder(root, "r1");
    Recorder(root, "r2");
    Recorder(child, "c");
    EXPECT_TRUE(journal.empty()) << "an inactive object gets no creation hook";

    root.SetActive(true);
    // Each component gets OnCreate and OnEnable as a pair before the next one is touched, the
    // parent's components ahead of the child's.
    EXPECT_THAT(journal, ElementsAre("r1.OnCreate", "r1.OnEnable", "r2.OnCreate", "r2.OnEnable", "c.OnCreate",
                                     "c.OnEnable"));
    journal.clear();
    root.SetActive(false);
    // The exact reverse of the enable order: child before parent, and within one object the
    // component attached last goes first.
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "r2.OnDisable", "r1.OnDisable"));
    journal.clear();
    root.SetActive(true);
    // No OnCreate this time; it runs once in a component's life, at the first activation.
    EXPECT_THAT(journal, ElementsAre("r1.OnEnable", "r2.OnEnable", "c.OnEnable"));
    journal.clear();
    Engine::Destroy(&root);
    // Two full passes over the tree: first every OnDisable from the bottom up, then every
    // OnDestroy from the top down. No component is destroyed while another in the tree is still
    // enabled.
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "r2.OnDisable", "r1.OnDisable", "r1.OnDestroy",
                                     "r2.OnDestroy", "c.OnDestroy"));
}

// The walks of toggled and destroyed trees reuse kept buffers; what one walk collected must not
// leak into the next, nor a walk started from a hook into the one that ran the hook.
TEST_F(ObjectModel, EachTreeWalkSeesOnlyItsOwnTreeAfterAnotherWalkAndInsideOne) {
    auto& a = Make("a");
    auto& a1 = Make("a1", &a);
    Recorder(a, "a");
    Recorder(a1, "a1");
    auto& b = Make("b");
    Recorder(b, "b");
    journal.clear();

    a.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("a1.OnDisable", "a.OnDisable"));
    journal.clear();
    Engine::Destroy(&b);
    EXPECT_THAT(journal, ElementsAre("b.OnDisable", "b.OnDestroy"))
        << "the deactivated tree is not part of the later destruction";
    EXPECT_FALSE(a.IsDestroyed());
    journal.clear();
    a.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a.OnEnable", "a1.OnEnable"));

    // a1's toggler switches c with it, from inside a's walk.
    auto& c = Make("c");
    Recorder(c, "c");
    // Attached after a1's own recorder, so it is the first on a1 to be disabled and the last to be
    // enabled.
    auto& toggler = a1.AddComponent<HookRecorder>(journal, "t");
    toggler.recordUpdates = false;
    // Starts a second walk while a's walk is still under way. The entry of c must land right after
    // the toggler's, and the outer walk must then carry on with a1 and a as if nothing had
    // happened.
    toggler.onDisable = [&c] { c.SetActive(false); };
    toggler.onEnable = [&c] { c.SetActive(true); };
    journal.clear();
    a.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("t.OnDisable", "c.OnDisable", "a1.OnDisable", "a.OnDisable"));
    journal.clear();
    a.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a.OnEnable", "a1.OnEnable", "t.OnEnable", "c.OnEnable"));
}

// OnDisable was already delivered when d was switched off, so destruction adds only OnDestroy. The
// object b is inactive before its recorder arrives, so that recorder never gets OnCreate, and
// without it there is no OnDestroy either.
TEST_F(ObjectModel, DisabledComponentIsDestroyedWithoutDisableAndNeverCreatedOneWithoutDestroy) {
    auto& a = Make("a");
    auto& disabled = Recorder(a, "d");
    disabled.SetEnabled(false);
    auto& b = Make("b");
    b.SetActive(false);
    Recorder(b, "never");
    journal.clear();
    Engine::Destroy(&a);
    Engine::Destroy(&b);
    EXPECT_THAT(journal, ElementsAre("d.OnDestroy"));
}

TEST_F(ObjectModel, ComponentStartsBeforeItsFirstUpdateAndWaitsWhileDisabled) {
    auto& obj = Make("o");
    // Attached directly, not through Recorder, because the update entries are what is being
    // checked here.
    auto& r = obj.AddComponent<HookRecorder>(journal, "r");
    // Creation and enabling happened on attaching, but no frame has run yet, so OnStart is still
    // owed when the component is switched off.
    r.SetEnabled(false);
    journal.clear();
    Step(2);
    EXPECT_TRUE(journal.empty());
    r.SetEnabled(true);
    Step();
    // The two frames spent disabled neither used up OnStart nor left updates to catch up on: a
    // single Step runs OnStart once and then each update phase once, in this order.
    EXPECT_THAT(journal,
                ElementsAre("r.OnEnable", "r.OnStart", "r.OnFixedUpdate", "r.OnUpdate", "r.OnLateUpdate"));
}

// Between BeginBatch and EndBatch objects and components are built without running hooks; EndBatch
// then runs them for the whole set.
TEST_F(ObjectModel, BatchBuildRunsHooksAfterEveryObjectExists) {
    World().BeginBatch();
    auto& first = Make("first");
    HookRecorder* seenByFirst = nullptr;
    auto& r = Recorder(first, "first");
    // Setting this after attaching works only because the batch is still open. The lambda writes
    // to a local by reference, which is fine since EndBatch runs it before the test returns.
    r.onCreate = [&](HookRecorder&) {
        for (auto* rec : World().FindAll<HookRecorder>()) {
            if (rec->Name() == "second") {
                seenByFirst = rec;
            }
        }
    };
    auto& second = Make("second", &first);
    Recorder(second, "second");
    auto& hidden = Make("hidden", &first);
    // Made inactive while the batch is open, so EndBatch has to skip it.
    hidden.SetActive(false);
    Recorder(hidden, "hidden");
    EXPECT_TRUE(journal.empty());
    World().EndBatch();

    // Same order as without a batch, parent before child with create and enable paired; the
    // inactive object is left out.
    EXPECT_THAT(journal,
                ElementsAre("first.OnCreate", "first.OnEnable", "second.OnCreate", "second.OnEnable"));
    EXPECT_NE(nullptr, seenByFirst) << "find-by-type inside OnCreate sees objects built later in the batch";
    journal.clear();
    hidden.SetActive(true);
    // Being skipped by EndBatch doesn't cost the object its creation hook, which still comes with
    // the first activation.
    EXPECT_THAT(journal, ElementsAre("hidden.OnCreate", "hidden.OnEnable"));
}

// The first component destroys its object from within OnCreate. It still gets OnDestroy because
// its OnCreate ran, but no OnEnable and therefore no OnDisable. The second one was never created,
// so it gets no hook at all.
TEST_F(ObjectModel, DestroyInsideOwnCreateStopsTheRemainingHooks) {
    World().BeginBatch();
    auto& dup = Make("duplicate");
    Recorder(dup, "a").onCreate = [](HookRecorder& self) { Engine::Destroy(&self.GetObject()); };
    Recorder(dup, "b");
    World().EndBatch();
    EXPECT_THAT(journal, ElementsAre("a.OnCreate", "a.OnDestroy"));
}

struct Marker : Engine::Component {};
// Lets the lookup test check that a search for the base type also finds derived components.
struct SpecialMarker : Marker {};

TEST_F(ObjectModel, FindFirstReturnsTheFirstCreatedLiveActiveInstance) {
    struct Case {
        const char* name;
        int count;
        bool destroyFirst;
        bool deactivateFirst;
        int expected; // index of the expected instance, -1 for none
    };
    const Case cases[] = {
        {"none", 0, false, false, -1},         {"one", 1, false, false, 0},
        {"two", 2, false, false, 0},           {"destroyed first", 2, true, false, 1},
        {"inactive first", 2, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case keeps the instances of earlier cases out of the search.
        // Object::Create takes no world, so these objects land in this one only because
        // constructing it makes it the current world.
        Engine::World world;
        std::vector<Marker*> made;
        for (int i = 0; i < c.count; ++i) {
            auto& o = Engine::Object::Create("m");
            // The first instance is a plain Marker and the later ones are derived. The cases
            // expecting index 1 therefore pass only if FindFirst<Marker> accepts derived types.
            made.push_back(i == 0 ? &o.AddComponent<Marker>() : &o.AddComponent<SpecialMarker>());
        }
        if (c.destroyFirst) {
            Engine::Destroy(&made[0]->GetObject());
        }
        if (c.deactivateFirst) {
            made[0]->GetObject().SetActive(false);
        }
        Marker* found = world.FindFirst<Marker>();
        EXPECT_EQ(c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)], found);
        // Disabled components still count: only the object's activity matters.
        if (found != nullptr) {
            found->SetEnabled(false);
            EXPECT_EQ(found, world.FindFirst<Marker>());
        }
    }
}

// Checks that the single lookup gives the same answer as the front of the full list, for several
// starting objects and both activity settings.
TEST_F(ObjectModel, TheFirstComponentInChildrenIsTheFirstOfTheirListInHierarchyOrder) {
    // root (r) > a (inactive: a1) > deep (d1), root > b (b1, b2)
    auto& root = Make("root");
    auto& a = Make("a", &root);
    auto& deep = Make("deep", &a);
    auto& b = Make("b", &root);
    // The recorders are attached out of hierarchy order on purpose: d1 comes before a1 in time,
    // yet a1 must be found first because its object is higher up.
    Recorder(deep, "d1");
    Recorder(b, "b1");
    Recorder(b, "b2");
    Recorder(a, "a1");
    a.SetActive(false);
    struct Case {
        const char* name;
        Engine::Object* from;
        bool includeInactive;
    };
    const Case cases[] = {
        {"inactive included: the inactive branch comes first", &root, true},
        {"active only: the inactive branch is skipped", &root, false},
        {"from an inactive object, active only: none", &a, false},
        {"an object's own components before its children's", &a, true},
        {"a leaf's own", &deep, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto all = c.from->GetComponentsInChildren<HookRecorder>(c.includeInactive);
        HookRecorder* first = c.from->GetComponentInChildren<HookRecorder>(c.includeInactive);
        // An empty list must go with a null result; this is the case of searching from the
        // inactive object with active ones only.
        EXPECT_EQ(all.empty() ? nullptr : all.front(), first);
    }
    // The loop only shows that the two calls agree with each other, so the order itself is pinned
    // here: root has no recorder yet, and its first branch is a.
    EXPECT_EQ(&root.GetComponentsInChildren<HookRecorder>(true).front()->GetObject(), &a);
    // Attached last of all but sitting on the starting object, so it now comes before everything
    // in the children.
    Recorder(root, "r");
    EXPECT_EQ(&root.GetComponentInChildren<HookRecorder>(false)->GetObject(), &root);
}

// An exception from a hook must stay with the component that threw it: the other component still
// gets its update in each of the three frames.
TEST_F(ObjectModel, ExceptionInAHookIsLoggedWithTypeAndObjectAndTheFrameGoesOn) {
    struct Throws : Engine::Component {
        void OnUpdate() override { throw std::runtime_error("bad update"); }
    };
    struct Counts : Engine::Component {
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    Make("thrower").AddComponent<Throws>();
    auto& counter = Make("counter").AddComponent<Counts>();
    Step(3);
    EXPECT_EQ(3, counter.updates);
    // Three frames, three errors: the throwing component goes on being updated and isn't dropped
    // after its first failure.
    EXPECT_EQ(3,
              LogLines().CountContaining("OnUpdate on thrower threw: bad update", Engine::LogLevel::Error));
}

TEST_F(ObjectModel, TransformHierarchyComposesAndReparentingKeepsTheChosenPose) {
    auto& parent = Make("parent");
    auto& child = Make("child", &parent);
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Engine::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // +90 about y turns +x into -z; the parent's scale doubles the offset.
    Engine::Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(10.0f, p.x, 1e-5f);
    EXPECT_NEAR(-2.0f, p.z, 1e-5f);
    EXPECT_NEAR(0.0f, Engine::Distance(child.GetTransform().Forward(), Engine::Vector3(1, 0, 0)), 1e-5f);

    Engine::Vector3 before = child.GetTransform().Position();
    // With true the world pose is kept, so the local values have to be worked out anew for the new
    // parent.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(0.0f, Engine::Distance(before, child.GetTransform().Position()), 1e-5f);
    // With false the local values are kept and the world pose may jump. As a root the child's
    // local position equalled its world position, which is why it is compared with the same point
    // below.
    child.SetParent(&parent, false);
    EXPECT_NEAR(0.0f, Engine::Distance(child.GetTransform().LocalPosition(), before), 1e-5f);

    // Looking at a point turns +z towards it.
    child.GetTransform().LookAt(child.GetTransform().Position() + Engine::Vector3(0, 0, -5));
    EXPECT_NEAR(0.0f, Engine::Distance(child.GetTransform().Forward(), Engine::Vector3(0, 0, -1)), 1e-5f);
}

TEST_F(ObjectModel, NonFiniteTransformWritesAreRefusedAndLoggedOnce) {
    auto& o = Make("ball");
    o.GetTransform().SetPosition({1, 2, 3});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad coordinate refuses the whole write: the finite zeros for y and z are not taken over
    // either. The next line tries the same through the local setter with an infinity.
    o.GetTransform().SetPosition({nan, 0, 0});
    o.GetTransform().SetLocalPosition({0, std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(Engine::Vector3(1, 2, 3), o.GetTransform().Position());
    // Two refused writes, yet one line in the log, so a value that goes bad every frame can't
    // flood it.
    EXPECT_EQ(1, LogLines().CountContaining("non-finite", Engine::LogLevel::Error));
}

// The stamp tells whether a world pose may have changed since it was last looked at, so it has to
// react to writes on ancestors but not to reads.
TEST_F(ObjectModel, ChangeStampGrowsWhenTheObjectOrAnAncestorMoves) {
    auto& parent = Make("parent");
    auto& child = Make("child", &parent);
    auto s0 = child.GetTransform().ChangeStamp();
    parent.GetTransform().SetPosition({1, 0, 0});
    auto s1 = child.GetTransform().ChangeStamp();
    EXPECT_GT(s1, s0);
    // Reading the position may bring a cached pose up to date, but that must not count as a
    // change.
    child.GetTransform().Position();
    EXPECT_EQ(s1, child.GetTransform().ChangeStamp());
    // A chain left clean by a read keeps its stamp until a write above it, however far up.
    auto& grandchild = Make("grandchild", &child);
    grandchild.GetTransform().Position();
    const auto s2 = grandchild.GetTransform().ChangeStamp();
    EXPECT_EQ(s2, grandchild.GetTransform().ChangeStamp());
    // Written two levels above the grandchild, and its stamp is asked for before any read of its
    // pose, so the change must show without one.
    parent.GetTransform().SetPosition({2, 0, 0});
    const auto s3 = grandchild.GetTransform().ChangeStamp();
    EXPECT_GT(s3, s2);
    grandchild.GetTransform().Position();
    EXPECT_EQ(s3, grandchild.GetTransform().ChangeStamp());
}

// Has two methods of the same signature, so that two callbacks can share a target and differ only
// in the function.
class Listener : public Engine::Component {
public:
    int calls = 0;
    void OnGoal(int) { ++calls; }
    void OnOther(int) {}
};

TEST_F(ObjectModel, CallbacksCompareByTargetAndFunctionAndDieWithTheirTarget) {
    auto& a = Make("a").AddComponent<Listener>();
    auto& b = Make("b").AddComponent<Listener>();
    using CB = Engine::Callback<void(int)>;
    EXPECT_EQ(CB(&a, &Listener::OnGoal), CB(&a, &Listener::OnGoal));
    EXPECT_FALSE(CB(&a, &Listener::OnGoal) == CB(&b, &Listener::OnGoal));
    EXPECT_FALSE(CB(&a, &Listener::OnGoal) == CB(&a, &Listener::OnOther));
    EXPECT_EQ(CB(), CB());
    // A wrapped lambda has no target and method to compare, so it equals itself but not another
    // one with the same body.
    auto lambda = CB::FromCallable([](int) {});
    EXPECT_EQ(lambda, lambda);
    EXPECT_FALSE(lambda == CB::FromCallable([](int) {}));

    CB toA(&a, &Listener::OnGoal);
    toA(1);
    EXPECT_EQ(1, a.calls);
    // No Step follows, so the component's memory is still there; the callback must go by the
    // destroyed state, not by whether the memory has been freed.
    Engine::Destroy(&a.GetObject());
    EXPECT_FALSE(toA.IsAlive());
    toA(1); // skipped, not called through a dangling pointer
}

/// Destroys another component from its own destroy hook.
class DestroysInItsDestroyHook : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
    Engine::Ref<Engine::Component> victim;

protected:
    void OnDestroy() override {
        // The own entry is written before the victim is touched, so a second OnDestroy of the
        // victim would show up after it in the journal.
        HookRecorder::OnDestroy();
        Engine::Destroy(victim.Get());
    }
};

TEST_F(ObjectModel, ASiblingDestroyingAComponentFromItsDestroyHookRunsNoHookTwice) {
    auto& object = Make("player");
    Recorder(object, "first");
    auto& later = object.AddComponent<DestroysInItsDestroyHook>(journal, "later");
    later.recordUpdates = false;
    // Index 0 lies ahead of the destroyer, and destroy hooks run forwards, so the victim's
    // OnDestroy has already run when the later component destroys it again.
    later.victim = object.ComponentAt(0);
    journal.clear();

    Engine::Destroy(&object);

    EXPECT_THAT(journal, ElementsAre("later.OnDisable", "first.OnDisable", "first.OnDestroy", "later.OnDestroy"));
}

TEST_F(ObjectModel, DeadHandlesEqualEachOtherAndTheEmptyHandleAndHashAlike) {
    Engine::Ref<Engine::Object> a(&Make("a"));
    Engine::Ref<Engine::Object> b(&Make("b"));
    const std::hash<Engine::Ref<Engine::Object>> hash;
    EXPECT_NE(a, b);
    Engine::Destroy(a.Get());
    Engine::Destroy(b.Get());
    // Fatal checks, because the hash comparison below only means something for handles that are
    // equal. Containers built on std::hash rely on equal keys having equal hashes.
    ASSERT_EQ(a, b);
    ASSERT_EQ(a, Engine::Ref<Engine::Object>());
    EXPECT_EQ(hash(a), hash(b));
    EXPECT_EQ(hash(a), hash(Engine::Ref<Engine::Object>()));
}

// The call still returns a usable reference, so the caller needs no null check, but the object is
// destroyed from birth: handles to it are empty and its components get no hooks.
TEST_F(ObjectModel, CreatingUnderADestroyedParentGivesADestroyedObjectNotAStrayRoot) {
    auto& parent = Make("ball holder");
    Engine::Destroy(&parent);
    // Counted after the parent's destruction, so only the orphan could change the number.
    const int rootsBefore = static_cast<int>(World().ActiveScene().Roots().size());

    Engine::Object& orphan = Make("ball model", &parent);
    auto& recorder = Recorder(orphan, "model");

    EXPECT_FALSE(Engine::Ref<Engine::Object>(&orphan));
    EXPECT_FALSE(Engine::Ref<HookRecorder>(&recorder));
    EXPECT_EQ(rootsBefore, static_cast<int>(World().ActiveScene().Roots().size()));
    EXPECT_TRUE(journal.empty()) << "a component of a destroyed object gets no hooks";
    EXPECT_EQ(1, LogLines().CountContaining("ball model was created under ball holder", Engine::LogLevel::Error));
    Step();
    // The orphan is reclaimed at the same frame end as its parent and doesn't linger in the queue.
    EXPECT_EQ(0, World().PendingReclaimCount());
}

class Scenes : public HeadlessWorld {
protected:
    static void RegisterOnce() {
        Engine::SceneRegistry::Register("TestMenu",
                                        [](Engine::Scene&) { Engine::Object::Create("menu-root"); });
        Engine::SceneRegistry::Register("TestEmpty", [](Engine::Scene&) {});
    }
    // gtest builds a new fixture for each test, so both names are registered again every time,
    // before the test body asks for them.
    Scenes() { RegisterOnce(); }
};

// Marking a child keeps its whole tree: the root survives the load while the unmarked object goes.
TEST_F(Scenes, SingleModeLoadReplacesTheSceneAndKeepsThePersistentSet) {
    auto& keeper = Make("framework");
    auto& keeperChild = Make("loader", &keeper);
    auto& doomed = Make("stadium");
    World().MarkPersistent(keeperChild); // marks the root, with a warning
    Engine::Ref<Engine::Object> keeperRef(&keeper), doomedRef(&doomed);

    auto op = World().LoadSceneAsync("TestMenu");
    EXPECT_FALSE(op->IsDone()) << "a load never completes inside the requesting call";
    Step();
    // Fatal, because the next line dereferences the result of the load.
    ASSERT_TRUE(op->Succeeded());
    EXPECT_EQ("TestMenu", (*op->Result())->Name());
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(doomedRef);
    EXPECT_NE(nullptr, World().ActiveScene().FindRoot("menu-root"));
    EXPECT_EQ(1, LogLines().CountContaining("not a root object", Engine::LogLevel::Warning));

    // An object created with no parent goes to the active scene and dies with the next load.
    Engine::Ref<Engine::Object> transient(&Make("goal-effect"));
    World().LoadSceneAsync("TestEmpty");
    Step();
    EXPECT_FALSE(transient);
    EXPECT_TRUE(keeperRef);
}

/// Leaves an effect behind when it goes, as a goal celebration might.
class LeavesAnObjectBehind : public Engine::Component {
public:
    // Points to a handle owned by the test, which must outlive the load. It has to be set before
    // the component is destroyed, since OnDestroy writes through it unconditionally.
    Engine::Ref<Engine::Object>* left = nullptr;

protected:
    void OnDestroy() override { *left = Engine::Ref<Engine::Object>(&Engine::Object::Create("left behind")); }
};

// The hook creates a root object in the middle of the old scene's teardown. It must neither turn
// up in the new scene nor stay alive outside it.
TEST_F(Scenes, AnObjectCreatedWhileTheOldSceneIsDestroyedGoesWithIt) {
    Engine::Ref<Engine::Object> left;
    Make("stadium").AddComponent<LeavesAnObjectBehind>().left = &left;
    World().LoadSceneAsync("TestEmpty");
    Step();
    EXPECT_EQ(nullptr, World().ActiveScene().FindRoot("left behind"));
    EXPECT_FALSE(left);
}

TEST_F(Scenes, LoadsCompleteInRequestOrderAndAMissingSceneFails) {
    auto first = World().LoadSceneAsync("TestMenu");
    auto missing = World().LoadSceneAsync("NoSuchScene");
    auto last = World().LoadSceneAsync("TestEmpty");
    // All three requests are settled by this one Step. The failure in the middle concerns its own
    // operation only and doesn't hold up the one behind it.
    Step();
    EXPECT_TRUE(first->Succeeded());
    EXPECT_EQ(Engine::OperationStatus::Failed, missing->Status());
    EXPECT_EQ("scene not found: NoSuchScene", missing->Error());
    EXPECT_TRUE(last->Succeeded());
    // The scene requested last is the active one, which shows that the loads were carried out in
    // the order of the requests.
    EXPECT_EQ("TestEmpty", World().ActiveScene().Name());
}

} // namespace
} // namespace Halvex::Tests
