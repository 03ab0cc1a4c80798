/*
 * Checks two kinds of singleton: one found among the live scene's components, and one loaded from
 * a JSON file in the resource store. The scene tests create, destroy, disable and reload
 * components, reading Current() after each change to see whether the cached pointer was kept,
 * dropped or found anew. The data tests write files under a temporary root, point the store at it
 * and read values back through Current(). The store root and the loaded data outlive a single
 * test, so both data tests put the default root back before they delete their files.
 */
#include "engine/assets/AssetFields.h"
#include "engine/core/Scene.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"
#include "framework/utilities/SceneObjectSingleton.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <fstream>

namespace Halvex::Tests {
namespace {

// The test build's readable name for this type, anonymous namespace included, is part of the
// warning text expected below, so renaming or moving it breaks that comparison.
class Loader : public Halvex::Utilities::SceneObjectSingleton<Loader> {};

class Singletons : public HeadlessWorld {};

TEST_F(Singletons, CurrentIsEmptyUntilAnInstanceExistsAndRefindsAfterDestruction) {
    EXPECT_EQ(nullptr, Loader::Current());
    auto& first = Make("first").AddComponent<Loader>();
    EXPECT_EQ(&first, Loader::Current());
    // No frame is stepped between the destruction and the next read, so Current() must notice the
    // dead instance by itself.
    Engine::Destroy(&first.GetObject());
    EXPECT_EQ(nullptr, Loader::Current());
    auto& second = Make("second").AddComponent<Loader>();
    EXPECT_EQ(&second, Loader::Current());
    // A cached instance that is only disabled stays current.
    second.SetEnabled(false);
    EXPECT_EQ(&second, Loader::Current());
}

TEST_F(Singletons, SceneChangeEmptiesTheCacheAndTheNextReadFindsTheNewInstance) {
    Engine::SceneRegistry::Register("SingletonTestScene", [](Engine::Scene&) {
        // The new instance has another name than the old one, which is how the test tells a fresh
        // find from a stale pointer.
        Engine::Object::Create("loader").AddComponent<Loader>();
    });
    auto& old = Make("old").AddComponent<Loader>();
    EXPECT_EQ(&old, Loader::Current());
    World().LoadSceneAsync("SingletonTestScene");
    // The asynchronous load is complete after this single frame.
    Step();
    Loader* found = Loader::Current();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("loader", found->Name());
}

TEST_F(Singletons, EnablingASecondInstanceWarnsOncePerEnablingAndTheCachedOneNever) {
    const std::string warning =
        "Halvex.Tests.(anonymous namespace).Loader has multiple instances. It won't break "
        "things, but it doesnt sound good tho.";
    auto& first = Make("first").AddComponent<Loader>();
    // This read puts the first instance in the cache. The warning depends on it: the second is
    // reported because another one is already current.
    Loader::Current();
    auto& second = Make("second").AddComponent<Loader>();
    EXPECT_EQ(1, LogLines().Count(warning));
    second.SetEnabled(false);
    second.SetEnabled(true);
    // The count is cumulative: one from adding the second instance, one from enabling it again.
    // Toggling the cached first instance then leaves it at 2.
    EXPECT_EQ(2, LogLines().Count(warning));
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(2, LogLines().Count(warning));
    EXPECT_EQ(&first, Loader::Current());
}

class TuningSample : public Halvex::Scriptables::SerializedSingletonScriptable<TuningSample> {
public:
    int speed = 3;
    void Describe(Engine::AssetFields& f) { f.Field("speed", speed); }
};

TEST_F(Singletons, DataSingletonLoadsSingletonsSlashShortNameAndRetriesWhenMissing) {
    auto root = std::filesystem::temp_directory_path() / "halvex-singleton-test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Singletons");
    Engine::ResourceStore::SetRoot(root);
    // Another test may have loaded the sample already, and a kept instance would hide the missing
    // file.
    TuningSample::ForgetCurrentForTests();

    EXPECT_EQ("TuningSample", TuningSample::ObjectName());
    // A miss must not be remembered, because the file is written right after it and the next read
    // has to find it.
    EXPECT_EQ(nullptr, TuningSample::Current());
    std::ofstream(root / "Singletons" / "TuningSample.json") << R"({"$type": "TuningSample", "speed": 9})";
    ASSERT_NE(nullptr, TuningSample::Current());
    EXPECT_EQ(9, TuningSample::Current()->speed);
    EXPECT_EQ(TuningSample::Current(), TuningSample::Current());

    TuningSample::ForgetCurrentForTests();
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    std::filesystem::remove_all(root);
}

TEST_F(Singletons, DataSingletonIsReadAfreshOnceTheStoreIsPointedAtARootAgain) {
    const auto base = std::filesystem::temp_directory_path() / "halvex-singleton-roots";
    std::filesystem::remove_all(base);
    for (const char* name : {"a", "b"}) {
        std::filesystem::create_directories(base / name / "Singletons");
        std::ofstream(base / name / "Singletons" / "TuningSample.json")
            << R"({"$type": "TuningSample", "speed": )" << (name[0] == 'a' ? 4 : 7) << "}";
    }
    Engine::ResourceStore::SetRoot(base / "a");
    ASSERT_NE(nullptr, TuningSample::Current());
    EXPECT_EQ(4, TuningSample::Current()->speed);
    // Reads of a kept asset load nothing: what was worked out from it stays good.
    const std::uint64_t loads = Halvex::Scriptables::SingletonLoads();
    TuningSample::Current();
    EXPECT_EQ(loads, Halvex::Scriptables::SingletonLoads());
    // The store forgets what it loaded from the first root; the singleton follows it, and the
    // load tells those who kept results from the old values.
    Engine::ResourceStore::SetRoot(base / "b");
    ASSERT_NE(nullptr, TuningSample::Current());
    EXPECT_EQ(7, TuningSample::Current()->speed);
    EXPECT_LT(loads, Halvex::Scriptables::SingletonLoads());
    // The singleton and the store hand out the same object, not two copies with equal values.
    EXPECT_EQ(Engine::ResourceStore::Get<TuningSample>("Singletons/TuningSample").get(), TuningSample::Current());

    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    std::filesystem::remove_all(base);
}

} // namespace
} // namespace Halvex::Tests
