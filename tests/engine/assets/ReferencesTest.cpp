/*
 * Exercises the typed references to assets, object templates and scenes, from request to release.
 * A request returns an operation that stays pending until a later Step, which runs it, sets its
 * result or error and resumes the tasks awaiting it. Loads and asynchronous instances count in
 * process-wide catalogues, and the tests follow those counts through releases, destroyed objects
 * and replaced scenes. Loaders, template builders, scene builders and component hooks write into
 * one journal per test, which is how order is checked.
 */
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SceneRef.h"
#include "engine/assets/Scenes.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/engine/assets/SampleAssets.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/LogLines.h"

#include <cmath>
#include <gmock/gmock.h>
#include <map>

namespace Halvex::Tests {
namespace {

using Engine::Asset;
using Engine::AssetCatalogue;
using Engine::AssetRef;
using Engine::LogLevel;
using Engine::Object;
using Engine::ObjectTemplates;
using Engine::Operation;
using Engine::OperationBase;
using Engine::Ref;
using Engine::Scenes;
using Engine::TemplateRef;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// A medium made in code, like the generated textures and clips.
struct Texture {
    // Which run of the loader made it: 1 for the first, 2 after the asset was freed and loaded
    // again.
    int serial = 0;
};

/// What an awaiting task saw: the error it caught, or "ok".
template <class T> Engine::Task<std::string> OutcomeOf(std::shared_ptr<Operation<T>> op) {
    // The operation is a by-value parameter, so the coroutine's frame keeps it alive while
    // suspended, even when the reference that made it was a temporary. A failed operation throws
    // on co_await, and its text becomes the task's result.
    try {
        co_await op;
        co_return "ok";
    } catch (const std::runtime_error& e) {
        co_return e.what();
    }
}

/// Typed references as fields of a data asset, the way the game's loaders hold them.
class GraphicLoaders : public Engine::DataAsset {
public:
    TemplateRef ball;
    Engine::SceneRef stadium;
    AssetRef<Samples::LogoEntry> logo;

    // The names given here are the member names in the JSON file, where each reference is written
    // as an object with a single "$asset" key.
    void Describe(Engine::AssetFields& f) override {
        f.Field("Ball", ball);
        f.Field("Stadium", stadium);
        f.Field("Logo", logo);
    }
};

class References : public HeadlessWorld {
protected:
    static void SetUpTestSuite() { Engine::AssetTypes::Register<Samples::LogoEntry>(); }

    /// A key of this test's own: the catalogues are process-wide.
    static std::string Key(const std::string& name) {
        // Inside a test named X, Key("UI/Pointer") gives "X/UI/Pointer". The last part matters
        // too: instances are named after it, here "Pointer".
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
    }

    /// Registers a texture under `key`; the counter says how often it was really loaded.
    std::shared_ptr<int> RegisterTexture(const std::string& key) {
        // Shared between the test and the registered loader, which stays in the catalogue. The
        // loader also captures the fixture for its journal, so it may only run while that fixture
        // lives; keys of its own per test see to that.
        auto loads = std::make_shared<int>(0);
        AssetCatalogue::Register<Texture>(key, [loads, key, this] {
            journal.push_back("load " + key);
            return std::make_shared<Texture>(Texture{++*loads});
        });
        return loads;
    }

    /// A template: a root at local (1, 2, 3) and one child, both recording their hooks.
    void RegisterTemplate(const std::string& key) {
        // The root's name given here does not last: an instance takes the last part of its key.
        // The uneven position lets the pose tests tell local from world coordinates on each axis.
        ObjectTemplates::Register(key, [this, key]() -> Object& {
            journal.push_back("build " + key);
            Object& root = Object::Create("built root");
            root.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
            Recorder(root, "root");
            Recorder(Object::Create("Child", &root), "child");
            return root;
        });
    }

    HookRecorder& Recorder(Object& o, const std::string& label) {
        auto& r = o.AddComponent<HookRecorder>(journal, label);
        // Without update lines the journal holds only one-time events, so exact comparisons do not
        // depend on how many frames ran.
        r.recordUpdates = false;
        return r;
    }

    void RegisterScene(const std::string& name) {
        // The object is created without naming a scene and lands in the one being loaded, where a
        // later test finds it as a root.
        Engine::SceneRegistry::Register(name, [this, name](Engine::Scene&) {
            journal.push_back("scene " + name);
            Object::Create("scenery");
        });
    }

    Journal journal;
    TempResourceRoot resources;
};

// Assets ------------------------------------------------------------------------------------

TEST_F(References, TwoLoadsGiveOneLoadAndTwoReferencesAndOneReleaseKeepsTheAsset) {
    const std::string key = Key("Ball");
    auto loads = RegisterTexture(key);
    AssetRef<Texture> ref(key);

    // Both requests are made before any frame runs, so neither finds the asset loaded. They still
    // share one run of the loader, while each adds its own reference.
    auto first = ref.LoadAsync();
    auto second = ref.LoadAsync();
    Step();

    ASSERT_TRUE(first->Succeeded()) << first->Error();
    ASSERT_TRUE(second->Succeeded()) << second->Error();
    EXPECT_EQ(1, *loads);
    EXPECT_EQ(2, AssetCatalogue::ReferenceCount(key));
    EXPECT_EQ(2, ref.LoadCount());
    Asset<Texture> asset = *first->Result();
    EXPECT_TRUE(asset == *second->Result());

    ref.Release();
    EXPECT_EQ(1, AssetCatalogue::ReferenceCount(key));
    ASSERT_TRUE(asset);
    EXPECT_EQ(1, asset->serial);
}

TEST_F(References, TheReleaseThatBalancesTheLastLoadFreesTheAssetAndTheNextLoadMakesItAgain) {
    const std::string key = Key("Crowd");
    auto loads = RegisterTexture(key);
    AssetRef<Texture> ref(key);
    auto op = ref.LoadAsync();
    Step();
    // Unlike two loads in the same frame, this one finds the asset already loaded; it still adds a
    // reference that needs its own release.
    ref.LoadAsync();
    Step();
    // A handle does not hold the asset. This copy stays in scope through both releases below and
    // turns empty with the second.
    Asset<Texture> asset = *op->Result();

    ref.Release();
    EXPECT_TRUE(asset);
    ref.Release();
    EXPECT_FALSE(asset);
    EXPECT_FALSE(AssetCatalogue::IsLoaded(key));
    EXPECT_EQ(0, AssetCatalogue::ReferenceCount(key));

    auto again = ref.LoadAsync();
    Step();
    EXPECT_EQ(2, *loads);
    EXPECT_EQ(2, (*again->Result())->serial);
    EXPECT_FALSE(asset) << "an old handle stays empty when the asset is made again";
}

TEST_F(References, AReferenceLoadedAgainQueuesItsLastLoadAgainOnlyOnceThatIsDoneAndLetGo) {
    // The reference keeps its last operation and queues the same one for the next load, so a
    // load repeated in play (a camera switch at every corner) takes no memory; it must still
    // run as a load of its own, and never change an operation somebody still holds.
    const std::string key = Key("Camera");
    RegisterTexture(key);
    AssetRef<Texture> ref(key);
    auto first = ref.LoadAsync();
    Step();
    ASSERT_TRUE(first->Succeeded());
    // Kept only to compare addresses later. The reference itself still holds the operation, so the
    // address cannot be taken by a new one in the meantime.
    const OperationBase* used = first.get();
    // Letting go is what allows the reuse: while a caller holds the operation, the next load has
    // to make a new one.
    first.reset();

    auto again = ref.LoadAsync();
    EXPECT_EQ(used, again.get()) << "done and let go: queued again";
    EXPECT_FALSE(again->IsDone()) << "pending again, until a later frame";
    EXPECT_FALSE(again->Result().has_value());
    Step();
    ASSERT_TRUE(again->Succeeded());
    EXPECT_EQ(2, ref.LoadCount());
    EXPECT_EQ(2, AssetCatalogue::ReferenceCount(key));

    // Held by its caller, or not done yet: a new operation, the held one keeps its result.
    auto whileHeld = ref.LoadAsync();
    EXPECT_NE(again.get(), whileHeld.get());
    auto whilePending = ref.LoadAsync();
    EXPECT_NE(whileHeld.get(), whilePending.get());
    EXPECT_TRUE(again->Succeeded());
    ASSERT_TRUE(again->Result().has_value());
    Step();
    EXPECT_TRUE(whileHeld->Succeeded());
    EXPECT_TRUE(whilePending->Succeeded());
    // Two loads from above, plus one for whileHeld and one for whilePending.
    EXPECT_EQ(4, ref.LoadCount());

    // A failed load queued again carries neither its error nor its status along.
    const std::string late = Key("LateCamera");
    // Nothing is registered under this key yet, so the first load fails; registering it afterwards
    // lets the same operation succeed.
    AssetRef<Texture> missing(late);
    auto failed = missing.LoadAsync();
    Step();
    ASSERT_EQ(Engine::OperationStatus::Failed, failed->Status());
    used = failed.get();
    failed.reset();
    RegisterTexture(late);
    auto found = missing.LoadAsync();
    EXPECT_EQ(used, found.get());
    EXPECT_EQ(Engine::OperationStatus::Pending, found->Status());
    EXPECT_TRUE(found->Error().empty());
    Step();
    EXPECT_TRUE(found->Succeeded()) << found->Error();
    // Only the load that succeeded counts; the failed one leaves nothing to release.
    EXPECT_EQ(1, missing.LoadCount());
}

TEST_F(References, ReleasingMoreThanWasLoadedWarnsAndDoesNothing) {
    const std::string key = Key("Net");
    RegisterTexture(key);
    AssetRef<Texture> loader(key);
    auto op = loader.LoadAsync();
    Step();
    Asset<Texture> asset = *op->Result();

    // A second reference to the same key, and a copy of the first: neither loaded anything.
    AssetRef<Texture> other(key);
    // A copy takes the key but not the load count. It starts at zero, so releasing it cannot use
    // up the load made through the original.
    AssetRef<Texture> copy = loader;
    other.Release();
    copy.Release();
    EXPECT_EQ(2, LogLines().CountContaining("Release of " + key + " without a load", LogLevel::Warning));
    EXPECT_EQ(1, AssetCatalogue::ReferenceCount(key));
    EXPECT_TRUE(asset);

    // The first release balances the one load, the second finds none left and adds the third
    // warning.
    loader.Release();
    loader.Release();
    EXPECT_EQ(3, LogLines().CountContaining("Release of " + key + " without a load", LogLevel::Warning));
    EXPECT_EQ(0, AssetCatalogue::ReferenceCount(key));
    EXPECT_EQ(0, loader.LoadCount());
}

TEST_F(References, AReleaseWhileTheLoadIsInFlightIsAnOverRelease) {
    const std::string key = Key("Kit");
    RegisterTexture(key);
    AssetRef<Texture> ref(key);
    auto op = ref.LoadAsync();
    // A load counts for its reference only once it has completed. This release is refused on the
    // spot and not remembered, so the load arriving later keeps its count of 1.
    ref.Release();
    EXPECT_EQ(1, LogLines().CountContaining("without a load", LogLevel::Warning));
    Step();
    EXPECT_EQ(1, AssetCatalogue::ReferenceCount(key)) << "the load still counts once it completes";
    EXPECT_TRUE(*op->Result());
}

TEST_F(References, ADataAssetLoadedByKeyStaysLoadedWhileItsResourcePathHoldsIt) {
    resources.Write("Logos/Red", R"({"$type": "LogoEntry", "TeamLogoColor1": "#FF0000FF"})");
    AssetRef<Samples::LogoEntry> ref("Logos/Red");
    auto op = ref.LoadAsync();
    Step();
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    Asset<Samples::LogoEntry> asset = *op->Result();
    // The catalogue and the resource store hand out the same object, not two copies read from one
    // file.
    EXPECT_EQ(Engine::ResourceStore::Get<Samples::LogoEntry>("Logos/Red").get(), asset.Get());

    ref.Release();
    // The count reaches zero, yet the handle stays valid because the resource store holds the
    // asset on its own account. A texture made in code has no such second holder and is freed at
    // this point.
    EXPECT_EQ(0, AssetCatalogue::ReferenceCount("Logos/Red"));
    ASSERT_TRUE(asset);
    EXPECT_EQ("Red", asset->Name());
}

TEST_F(References, TypedReferencesReadFromADataAssetLoadThroughTheirKeys) {
    const std::string ball = Key("Balls/Classic");
    RegisterTemplate(ball);
    const std::string stadium = Key("Stadium");
    RegisterScene(stadium);
    // Scene references go through one more step than the others: the key "Stadiums/Small" leads to
    // a scene name, and that name to the builder. The loaded instance reports the key from
    // ToString.
    Scenes::RegisterReference("Stadiums/Small", stadium);
    resources.Write("Logos/Green", R"({"$type": "LogoEntry"})");
    resources.Write("Singletons/GraphicLoaders", R"({"$type": "GraphicLoaders", "Ball": {"$asset": ")" +
                                                     ball +
                                                     R"("}, "Stadium": {"$asset": "Stadiums/Small"},
                                                     "Logo": {"$asset": "Logos/Green"}})");
    // Both files have to be written before this call, which reads the singleton from
    // "Singletons/GraphicLoaders" under the test's root.
    auto loaders = Engine::ResourceStore::Singleton<GraphicLoaders>();
    ASSERT_TRUE(loaders) << JoinLines(LogLines());

    auto scene = loaders->stadium.LoadAsync();
    auto instance = loaders->ball.InstantiateAsync();
    auto logo = loaders->logo.LoadAsync();
    Step();
    EXPECT_TRUE(scene->Succeeded()) << scene->Error();
    EXPECT_EQ("Stadiums/Small", scene->Result()->ToString());
    ASSERT_TRUE(instance->Succeeded()) << instance->Error();
    EXPECT_EQ("Classic", (*instance->Result())->Name());
    EXPECT_TRUE(logo->Succeeded()) << logo->Error();
    EXPECT_EQ(1, loaders->logo.LoadCount());
}

// Failures ----------------------------------------------------------------------------------

TEST_F(References, MissingTargetsFailTheOperationAndTheAwaitingTaskReceivesTheError) {
    resources.Write("Logos/Blue", R"({"$type": "LogoEntry"})");
    const std::string unknown = Key("Nothing");
    struct Case {
        std::string label;
        std::function<Engine::Task<std::string>()> request;
        std::string error;
    };
    // The requests and expected texts use locals of this test. Each row makes its reference as a
    // temporary, gone before the operation runs, so the operation has to carry the key by itself.
    const std::vector<Case> cases = {
        {"asset key", [&] { return OutcomeOf(AssetRef<Texture>(unknown).LoadAsync()); },
         "asset not found: " + unknown},
        {"asset of another type",
         [&] { return OutcomeOf(AssetRef<Samples::TeamEntry>("Logos/Blue").LoadAsync()); },
         "asset Logos/Blue is a LogoEntry, not the TeamEntry asked for"},
        {"template key", [&] { return OutcomeOf(TemplateRef(unknown).InstantiateAsync()); },
         "template not found: " + unknown},
        {"scene name", [&] { return OutcomeOf(Scenes::LoadAsync(unknown)); }, "scene not found: " + unknown},
        {"scene reference key", [&] { return OutcomeOf(Engine::SceneRef(unknown).LoadAsync()); },
         "scene not found: " + unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Task<std::string> task = c.request();
        // A single frame is enough for both the failure and the awaiting task: the task resumes in
        // the same Step that completes its operation.
        Step();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(c.error, task.Result());
    }
    // A failed load must leave no count behind, since no reference would be entitled to release
    // it. That includes the asset that exists but has the wrong type.
    EXPECT_EQ(0, AssetCatalogue::ReferenceCount(unknown));
    EXPECT_EQ(0, AssetCatalogue::ReferenceCount("Logos/Blue"));
    EXPECT_FALSE(AssetCatalogue::IsLoaded("Logos/Blue"));
}

// Timing and order --------------------------------------------------------------------------

TEST_F(References, OperationsNeverCompleteInTheRequestingCallAndCompleteOneFrameLater) {
    const std::string texture = Key("Grass");
    RegisterTexture(texture);
    const std::string templ = Key("Goal");
    RegisterTemplate(templ);
    // Loaded beforehand so that one row can ask for an asset that is already there, where
    // completing at once would be easiest.
    AssetRef<Texture> held(texture);
    held.LoadAsync();
    Step();

    struct Case {
        std::string label;
        std::function<std::shared_ptr<OperationBase>()> request;
    };
    const std::vector<Case> cases = {
        {"asset load", [&] { return AssetRef<Texture>(texture).LoadAsync(); }},
        {"load of an asset that is loaded already", [&] { return held.LoadAsync(); }},
        {"missing asset", [&] { return AssetRef<Texture>(Key("Missing")).LoadAsync(); }},
        {"instantiate", [&] { return TemplateRef(templ).InstantiateAsync(); }},
        {"scene load", [&] { return Scenes::LoadAsync(Scenes::DEFAULT_SCENE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The typed operations convert to their common base, which is enough to ask whether they
        // are done.
        std::shared_ptr<OperationBase> op = c.request();
        EXPECT_FALSE(op->IsDone());
        Step();
        EXPECT_TRUE(op->IsDone());
    }

    // Requested from a task continuation, in phase 4 itself: still the next frame.
    std::shared_ptr<OperationBase> fromPhase4;
    // The lambda captures nothing and takes its state as parameters: a coroutine copies its
    // parameters into its frame, whereas captures would die with the temporary lambda. The two
    // passed by reference are locals that outlive the task.
    Engine::Spawn([](std::shared_ptr<OperationBase>& out, AssetRef<Texture>& ref) -> Engine::Task<> {
        co_await Engine::NextFrame();
        out = ref.LoadAsync();
    }(fromPhase4, held));
    // This frame resumes the task, which then makes its request. The operation must not slip into
    // the frame already running.
    Step();
    ASSERT_TRUE(fromPhase4);
    EXPECT_FALSE(fromPhase4->IsDone());
    Step();
    EXPECT_TRUE(fromPhase4->IsDone());
}

TEST_F(References, OperationsCompleteInRequestOrderAcrossKinds) {
    const std::string texture = Key("Ball");
    RegisterTexture(texture);
    const std::string templ = Key("Flag");
    RegisterTemplate(templ);
    const std::string scene = Key("Stadium");
    RegisterScene(scene);
    // Each key is the very line that the loader or builder writes to the journal, so the map
    // serves both to make a request by name and to pick its line out afterwards.
    const std::map<std::string, std::function<void()>> requests = {
        // Fire-and-forget: nobody keeps or awaits the operations.
        {"load " + texture, [&] { AssetRef<Texture>(texture).LoadAsync(); }},
        {"build " + templ, [&] { TemplateRef(templ).InstantiateAsync(); }},
        {"scene " + scene, [&] { Scenes::LoadAsync(scene); }},
    };
    const std::vector<std::vector<std::string>> orders = {
        {"load " + texture, "scene " + scene},
        {"scene " + scene, "load " + texture},
        {"build " + templ, "load " + texture, "scene " + scene},
        {"scene " + scene, "build " + templ, "load " + texture},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        for (const std::string& what : order) {
            requests.at(what)();
        }
        // Cleared after the requests, not before: none of them has run yet, so only lines from
        // earlier rows are lost.
        journal.clear();
        Step();
        std::vector<std::string> completed;
        for (const std::string& line : journal) {
            // Drops the hook lines, such as "root.OnCreate", which a template's instance writes in
            // between.
            if (requests.count(line) != 0) {
                completed.push_back(line);
            }
        }
        EXPECT_THAT(completed, ElementsAreArray(order));
        // Unload between rows, so that every row's asset request really loads.
        while (AssetCatalogue::ReferenceCount(texture) > 0) {
            // The row's reference was a temporary, so no AssetRef is left to release its load.
            // While the count stays above zero the loader would not run again, and the next row
            // would miss its "load" line.
            AssetCatalogue::Drop(texture);
        }
    }
}

// Instances ---------------------------------------------------------------------------------

TEST_F(References, InstantiateAsyncSucceedsWithARootInTheActiveSceneWhoseHooksHaveRun) {
    const std::string key = Key("UI/Pointer");
    RegisterTemplate(key);
    TemplateRef ref(key);
    auto op = ref.InstantiateAsync();
    Engine::Task<std::string> awaiting = OutcomeOf(op);
    Journal whenResumed;
    Engine::Spawn(
        [](std::shared_ptr<Operation<Ref<Object>>> op, Journal& j, Journal& seen) -> Engine::Task<> {
            co_await op;
            // Copies the journal at the moment the awaiting task resumes, which shows what had
            // already happened by then; reading it after the Step could not.
            seen = j;
        }(op, journal, whenResumed));
    Step();

    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ("ok", awaiting.Result());
    Object* root = op->Result()->Get();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("Pointer", root->Name());
    EXPECT_EQ(nullptr, root->Parent());
    EXPECT_EQ(&World().ActiveScene(), root->GetScene());
    EXPECT_NE(nullptr, root->GetComponent<HookRecorder>());
    // The build comes first as a whole, then the hooks, parent before child, with OnCreate and
    // OnEnable of one object together.
    EXPECT_THAT(whenResumed, ElementsAre("build " + key, "root.OnCreate", "root.OnEnable", "child.OnCreate",
                                         "child.OnEnable"));
    EXPECT_EQ(1, ObjectTemplates::ReferenceCount(key));
}

TEST_F(References, InstantiateAsyncWithAParentKeepsTheLocalOrTheWorldPose) {
    const std::string key = Key("Marker");
    RegisterTemplate(key);
    Object& parent = Make("holder");
    // With the holder at x = 10, a kept local pose puts the root at world x = 1 + 10 = 11, and a
    // kept world pose gives local x = 1 - 10 = -9. The holder is neither turned nor scaled, so y
    // and z stay the same.
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    struct Case {
        bool keepWorldPose;
        Engine::Vector3 world;
        Engine::Vector3 local;
    };
    for (const Case& c : {Case{false, {11.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
                          Case{true, {1.0f, 2.0f, 3.0f}, {-9.0f, 2.0f, 3.0f}}}) {
        SCOPED_TRACE(c.keepWorldPose);
        auto op = TemplateRef(key).InstantiateAsync(&parent, c.keepWorldPose);
        Step();
        ASSERT_TRUE(op->Succeeded()) << op->Error();
        Object* root = op->Result()->Get();
        EXPECT_EQ(&parent, root->Parent());
        EXPECT_LT(Engine::Distance(c.world, root->GetTransform().Position()), 1e-5f);
        EXPECT_LT(Engine::Distance(c.local, root->GetTransform().LocalPosition()), 1e-5f);
    }

    // A parent destroyed before the operation runs fails it, and nothing is built.
    Object& doomed = Make("doomed");
    auto op = TemplateRef(key).InstantiateAsync(&doomed);
    // The operation was requested while the parent lived, so it must notice by itself that the
    // parent has gone by the time it runs.
    Engine::Destroy(&doomed);
    // Removes the build lines of the two rows above, so an empty journal afterwards proves the
    // template was not built.
    journal.clear();
    Step();
    EXPECT_EQ(Engine::OperationStatus::Failed, op->Status());
    EXPECT_THAT(op->Error(), ::testing::HasSubstr("parent"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(References, EveryWayAnInstanceEndsDropsItsReferenceOnce) {
    const std::string key = Key("Scorer");
    RegisterTemplate(key);
    TemplateRef ref(key);
    struct Case {
        std::string label;
        std::function<void(const Ref<Object>&)> end;
    };
    const std::vector<Case> cases = {
        {"released", [&](const Ref<Object>& i) { EXPECT_TRUE(ref.ReleaseInstance(i)); }},
        {"destroyed directly", [](const Ref<Object>& i) { Engine::Destroy(i.Get()); }},
        {"destroyed with its parent", [](const Ref<Object>& i) { Engine::Destroy(i->Parent()); }},
        {"replaced with its scene", [&](const Ref<Object>&) { Scenes::LoadAsync(Scenes::DEFAULT_SCENE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Two instances per row, so that ending one shows a count falling from 2 to 1 and not
        // merely reaching zero.
        auto keep = ref.InstantiateAsync();
        auto underParent = ref.InstantiateAsync(&Make("row parent"));
        Step();
        ASSERT_EQ(2, ObjectTemplates::ReferenceCount(key));
        // Only the row that destroys the parent needs the instance that has one; the rows ending a
        // single instance otherwise use the one without a parent.
        Ref<Object> instance =
            c.label == "destroyed with its parent" ? *underParent->Result() : *keep->Result();
        Ref<Object> other = instance == *keep->Result() ? *underParent->Result() : *keep->Result();

        c.end(instance);
        // Gives the destruction or the scene load the frame it needs before the handle and the
        // count are read.
        Step();
        EXPECT_FALSE(instance);
        if (c.label == "replaced with its scene") {
            // The scene takes both instances with it, the one under "row parent" included, so
            // nothing is left for the second release.
            EXPECT_EQ(0, ObjectTemplates::ReferenceCount(key));
            continue;
        }
        EXPECT_EQ(1, ObjectTemplates::ReferenceCount(key));
        EXPECT_FALSE(ref.ReleaseInstance(instance)) << "a second release finds nothing to release";
        // Besides checking the other instance, this brings the count back to zero, on which the
        // next row's expected 2 depends.
        EXPECT_TRUE(ref.ReleaseInstance(other));
        EXPECT_EQ(0, ObjectTemplates::ReferenceCount(key));
    }
    // One warning for each of the three rows that try a second release; the scene row leaves the
    // loop before it.
    EXPECT_EQ(3, LogLines().CountContaining("is not a live instance of " + key, LogLevel::Warning));
}

TEST_F(References, ReleaseInstanceLeavesAnObjectItDidNotMakeAlone) {
    const std::string key = Key("Toast");
    const std::string otherKey = Key("Banner");
    RegisterTemplate(key);
    RegisterTemplate(otherKey);
    auto op = TemplateRef(otherKey).InstantiateAsync();
    Step();
    Object& plain = Make("plain");
    // Made from the very template asked about, but synchronously, so it was never counted.
    // Releasing it has to be refused as well, or the count would no longer match the instances it
    // stands for.
    Ref<Object> synchronous(ObjectTemplates::Instantiate(key));

    // The three targets are an instance of another template, an object from no template and the
    // uncounted instance. Each stays alive and costs one warning.
    for (const Ref<Object>& target : {*op->Result(), Ref<Object>(&plain), synchronous}) {
        EXPECT_FALSE(TemplateRef(key).ReleaseInstance(target));
        EXPECT_TRUE(target);
    }
    EXPECT_EQ(1, ObjectTemplates::ReferenceCount(otherKey));
    EXPECT_EQ(3, LogLines().CountContaining("is not a live instance of " + key, LogLevel::Warning));
}

TEST_F(References, AnInstanceWithNoParentDiesWithTheNextSceneLoadUnlessItsRootIsPersistent) {
    const std::string key = Key("InputMobile");
    RegisterTemplate(key);
    Object& keeper = Make("keeper");
    World().MarkPersistent(keeper);
    Object& sceneObject = Make("scene object");
    enum class Keep { No, MarkRoot, MarkChild };
    struct Case {
        std::string label;
        Object* parent;
        Keep keep;
        bool survives;
    };
    const std::vector<Case> cases = {
        {"no parent", nullptr, Keep::No, false},
        {"no parent, root persistent", nullptr, Keep::MarkRoot, true},
        {"no parent, child marked", nullptr, Keep::MarkChild, true},
        {"under a persistent object", &keeper, Keep::No, true},
    };
    // Points into the table of cases, which is const and lives to the end of the test, so the
    // pointers stay valid.
    std::vector<std::pair<const Case*, Ref<Object>>> instances;
    for (const Case& c : cases) {
        auto op = TemplateRef(key).InstantiateAsync(c.parent);
        Step();
        ASSERT_TRUE(op->Succeeded()) << op->Error();
        Object* root = op->Result()->Get();
        if (c.keep == Keep::MarkRoot) {
            World().MarkPersistent(*root);
        } else if (c.keep == Keep::MarkChild) {
            // Marking a child keeps the whole tree it belongs to: the handle checked below is the
            // root's, and this row expects it to live.
            World().MarkPersistent(*root->FindChild("Child"));
        }
        instances.emplace_back(&c, *op->Result());
    }
    // An ordinary object of the old scene as a control: it must go, or the surviving instances
    // would prove nothing about persistence.
    Ref<Object> sceneRef(&sceneObject);

    auto load = Scenes::LoadAsync(Scenes::DEFAULT_SCENE);
    Step();
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    EXPECT_FALSE(sceneRef);
    int survivors = 0;
    for (const auto& [c, instance] : instances) {
        EXPECT_EQ(c->survives, static_cast<bool>(instance)) << c->label;
        survivors += c->survives ? 1 : 0;
    }
    // The count follows the living instances: those that went with the scene gave up their
    // reference, the three survivors kept theirs.
    EXPECT_EQ(survivors, ObjectTemplates::ReferenceCount(key));
}

TEST_F(References, InstantiateBuildsEveryObjectBeforeTheFirstHookAndReturnsTheRootAfterThem) {
    const std::string key = Key("UI/InputPointer");
    bool childSeenFromRootCreate = false;
    // The builder captures locals by reference, so this key may only be instantiated within this
    // test.
    ObjectTemplates::Register(key, [&]() -> Object& {
        Object& root = Object::Create("authored name");
        // Runs inside the root's OnCreate, the earliest hook, and looks for the child with its
        // component. Had hooks run while the tree was still being built, the child would be
        // missing here, because the builder creates it after the root's recorder.
        Recorder(root, "root").onCreate = [&](HookRecorder& r) {
            childSeenFromRootCreate =
                r.GetObject().FindChild("Arrow") != nullptr &&
                r.GetObject().FindChild("Arrow")->GetComponent<HookRecorder>() != nullptr;
        };
        Recorder(Object::Create("Arrow", &root), "arrow");
        return root;
    });

    const Engine::Quaternion facing = Engine::AngleAxis(90.0f, {0.0f, 1.0f, 0.0f});
    Object* root = Engine::Instantiate(key, Engine::Vector3{5.0f, 0.0f, -2.0f}, facing);
    ASSERT_NE(nullptr, root);
    EXPECT_TRUE(childSeenFromRootCreate);
    EXPECT_THAT(journal, ElementsAre("root.OnCreate", "root.OnEnable", "arrow.OnCreate", "arrow.OnEnable"));
    EXPECT_EQ("InputPointer", root->Name());
    EXPECT_NE(nullptr, root->GetComponent<HookRecorder>());
    EXPECT_LT(Engine::Distance({5.0f, 0.0f, -2.0f}, root->GetTransform().Position()), 1e-5f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored; a size close to 1 means the same facing.
    EXPECT_GT(std::abs(Engine::Dot(facing, root->GetTransform().Rotation())), 1.0f - 1e-5f);
    EXPECT_EQ(0, ObjectTemplates::ReferenceCount(key)) << "a synchronous instance is not a reference";

    // A missing template gives null and an error line in the log. The asynchronous way reports the
    // same text through its operation instead.
    EXPECT_EQ(nullptr, Engine::Instantiate(Key("NoSuchTemplate")));
    EXPECT_EQ(1, LogLines().CountContaining("template not found: " + Key("NoSuchTemplate"), LogLevel::Error));
}

// Scenes ------------------------------------------------------------------------------------

TEST_F(References, TheEmptyDefaultSceneIsThereInEveryWorld) {
    // Something for the load to clear away, so that a root count of 0 shows the scene was really
    // replaced.
    Make("leftover");
    auto op = Scenes::LoadAsync(Scenes::DEFAULT_SCENE);
    Step();
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ("DefaultScene", op->Result()->Name());
    EXPECT_EQ("DefaultScene", World().ActiveScene().Name());
    EXPECT_EQ(0, World().ActiveScene().RootCount());
}

TEST_F(References, ASceneByReferenceLoadsItsSceneAndIsActiveAtOnce) {
    const std::string name = Key("SmallStadium");
    const std::string key = Key("StadiumType.SmallStadium");
    RegisterScene(name);
    Scenes::RegisterReference(key, name);

    auto op = Engine::SceneRef(key).LoadAsync(Scenes::DEFAULT_PRIORITY);
    Step();
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    const Engine::SceneInstance& instance = *op->Result();
    // The instance keeps two identities: Name is the registered scene, ToString the key it was
    // asked for by.
    EXPECT_EQ(name, instance.Name());
    EXPECT_EQ(key, instance.ToString());
    EXPECT_EQ(&World().ActiveScene(), instance.GetScene());
    EXPECT_NE(nullptr, World().ActiveScene().FindRoot("scenery"));
    auto activation = instance.ActivateAsync();
    // No Step in between: the scene was made active by its load, so this operation is complete as
    // soon as it is returned.
    EXPECT_TRUE(activation->Succeeded());

    Scenes::LoadAsync(Scenes::DEFAULT_SCENE);
    Step();
    // The instance outlives its scene, held by the operation, and answers null once another scene
    // has taken its place.
    EXPECT_EQ(nullptr, instance.GetScene());
}

TEST_F(References, AssetsLoadedForASceneAreReleasedWhenItIsReplaced) {
    const std::string key = Key("Floodlights");
    RegisterTexture(key);
    AssetRef<Texture> ref(key);
    // This reference belongs to the active scene, which drops it when replaced. The load below
    // belongs to ref and has to be released by hand.
    auto forScene = ref.LoadForSceneAsync();
    auto own = ref.LoadAsync();
    Step();
    ASSERT_EQ(2, AssetCatalogue::ReferenceCount(key));
    EXPECT_EQ(1, ref.LoadCount()) << "the scene's reference is not this object's";

    // Dropped as the scene goes, not at the end of the frame: the load's awaiter sees it.
    int countWhenLoaded = -1;
    Engine::Spawn([](std::shared_ptr<Operation<Engine::SceneInstance>> load, std::string key,
                     int& count) -> Engine::Task<> {
        co_await load;
        count = AssetCatalogue::ReferenceCount(key);
    }(Scenes::LoadAsync(Scenes::DEFAULT_SCENE), key, countWhenLoaded));
    Step();
    EXPECT_EQ(1, countWhenLoaded);
    EXPECT_EQ(1, AssetCatalogue::ReferenceCount(key));
    EXPECT_TRUE(*own->Result());
    // With the scene's reference already gone, this was the last one, so the handle from the
    // scene's load turns empty too.
    ref.Release();
    EXPECT_FALSE(*forScene->Result());

    // Still in flight when its scene goes: the reference is dropped as soon as it arrives.
    for (bool sceneLoadFirst : {false, true}) {
        SCOPED_TRACE(sceneLoadFirst);
        std::shared_ptr<Operation<Asset<Texture>>> late;
        // Operations run in request order. With the scene load first, the asset arrives when the
        // scene that asked for it has already gone; the other way round it arrives just before and
        // leaves with the scene.
        if (sceneLoadFirst) {
            Scenes::LoadAsync(Scenes::DEFAULT_SCENE);
            late = ref.LoadForSceneAsync();
        } else {
            late = ref.LoadForSceneAsync();
            Scenes::LoadAsync(Scenes::DEFAULT_SCENE);
        }
        Step();
        // The load itself counts as a success even though its asset has been let go again, so an
        // awaiter gets an empty handle, not an error.
        EXPECT_TRUE(late->Succeeded());
        EXPECT_EQ(0, AssetCatalogue::ReferenceCount(key));
        EXPECT_FALSE(*late->Result());
    }
    // An empty log shows that the scene's drops are not treated as releases without a load.
    EXPECT_TRUE(LogLines().Lines().empty()) << JoinLines(LogLines());
}

} // namespace
} // namespace Halvex::Tests
