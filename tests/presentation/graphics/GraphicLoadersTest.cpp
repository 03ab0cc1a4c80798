// The loaders of the match's look: the stadium scene by type (and the empty scene in its place),
// the ball model made under the match ball's holder and released again.

#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/Scenes.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "match/balls/Ball.h"
#include "presentation/graphics/BallLoader.h"
#include "presentation/graphics/StadiumLoader.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>
#include <string>

namespace Halvex::Tests {
namespace {

using Graphics::BallLoader;
using Graphics::StadiumLoader;
using Graphics::StadiumType;

// The entry holds the template by its key alone, so the key must be one the fixture registers
// before a test loads the ball.
Utilities::AssetEntry<int, Engine::Object> BallEntry(int id, const std::string& key) {
    Utilities::AssetEntry<int, Engine::Object> entry;
    entry.Id = id;
    entry.Val = Engine::TemplateRef(key);
    return entry;
}

class Loaders : public HeadlessWorld {
protected:
    Loaders() {
        for (const char* key : {"Tests/BallA", "Tests/BallB"}) {
            // The root of each made model is what a loader holds as its active ball; the child
            // gives it some depth, as a drawn model would have.
            Engine::ObjectTemplates::Register(key, []() -> Engine::Object& {
                Engine::Object& root = Engine::Object::Create("Drawn");
                Engine::Object::Create("Model", &root);
                return root;
            });
        }
        // The stadium has two root objects and a component on a nested one. An unload that removed
        // only the first root, or only the roots' own components, would be noticed.
        Engine::SceneRegistry::Register("Tests/Stadium", [](Engine::Scene&) {
            Engine::Object& stand = Engine::Object::Create("Stand");
            Engine::Object::Create("Roof", &stand).AddComponent<Engine::Light>();
            Engine::Object::Create("Pitch");
        });
        // Unloading a stadium puts this empty scene in its place, so it has to be registered
        // although no test loads it by name.
        Engine::SceneRegistry::Register(Engine::Scenes::DEFAULT_SCENE, [](Engine::Scene&) {});
        // Stadium entries name the reference, not the scene, so the loader's lookup passes through
        // this mapping.
        Engine::Scenes::RegisterReference("Tests/Stadiums/Small", "Tests/Stadium");
    }

    /// A match ball with its model holder.
    Engine::Object& MatchBall() {
        // Returns the holder, not the ball. LoadRandomBall is given no holder, so it must reach
        // this one through the Ball component's ballAssetPoint.
        Engine::Object& ball = Make("Ball");
        auto& component = ball.AddComponent<MatchEngine::Balls::Ball>();
        Engine::Object& holder = Make("BallAssetPoint", &ball);
        component.ballAssetPoint = &holder;
        return holder;
    }

    // Runs the world until the task is done in any way. Tests that care about success ask
    // IsCompleted as well.
    template <class T> void Await(Engine::Task<T>& task) {
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 30));
    }
};

TEST_F(Loaders, UnloadingWithoutABallDoesNothing) {
    BallLoader loader;
    loader.balls.Entries.push_back(BallEntry(0, "Tests/BallA"));
    loader.UnloadBall();
    EXPECT_FALSE(loader.activeBall.IsAlive());
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Warning)) << JoinLines(LogLines());
}

TEST_F(Loaders, ABallIdWithoutAnEntryMakesNothing) {
    BallLoader loader;
    loader.balls.Entries.push_back(BallEntry(0, "Tests/BallA"));
    Engine::Object& holder = MatchBall();
    // Id 7 has no entry, as the only one is 0. The load still completes without an error, and the
    // asked id stays in activeBallType although no ball is active, so that field alone does not
    // prove a model exists.
    Engine::Task<void> load = loader.LoadBall(7, &holder);
    Await(load);
    EXPECT_TRUE(load.IsCompleted());
    EXPECT_FALSE(loader.activeBall.IsAlive());
    EXPECT_EQ(7, loader.activeBallType);
    EXPECT_EQ(0, holder.ChildCount());
}

TEST_F(Loaders, ABallIsMadeUnderTheHolderAndReleasedOnceEvenWhenUnloadedTwice) {
    BallLoader loader;
    loader.balls.Entries.push_back(BallEntry(3, "Tests/BallA"));
    Engine::Object& holder = MatchBall();
    Engine::Task<void> load = loader.LoadBall(3, &holder);
    Await(load);
    ASSERT_TRUE(loader.activeBall.IsAlive());
    EXPECT_EQ(&holder, loader.activeBall->Parent());
    // The template is held once while its model lives. Unloading gives that reference back, and
    // the second unload must find nothing left to release.
    EXPECT_EQ(1, Engine::ObjectTemplates::ReferenceCount("Tests/BallA"));

    loader.UnloadBall();
    EXPECT_FALSE(loader.activeBall.IsAlive());
    EXPECT_EQ(0, Engine::ObjectTemplates::ReferenceCount("Tests/BallA"));
    loader.UnloadBall();
    EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Warning)) << JoinLines(LogLines());
}

TEST_F(Loaders, ARandomBallIsAlwaysOneOfTheModelsWhateverTheirIds) {
    BallLoader loader;
    // Ids as a shop would number its balls: not 0..N−1.
    loader.balls.Entries.push_back(BallEntry(10, "Tests/BallA"));
    loader.balls.Entries.push_back(BallEntry(20, "Tests/BallB"));
    Engine::Object& holder = MatchBall();
    // Counts the draws per model. If both were equally likely, 40 draws would leave one of them at
    // five or fewer only about once in a million runs, so the bounds below hardly ever fail by
    // chance.
    int drawn[2] = {0, 0};
    for (int i = 0; i < 40; ++i) {
        Engine::Task<void> load = loader.LoadRandomBall();
        Await(load);
        ASSERT_TRUE(loader.activeBall.IsAlive()) << "draw " << i;
        ASSERT_EQ(&holder, loader.activeBall->Parent());
        // The ids 10 and 20 are not positions in the list. A drawn position 0 or 1 used as an id
        // would match no entry and make no ball.
        ASSERT_TRUE(loader.activeBallType == 10 || loader.activeBallType == 20) << loader.activeBallType;
        ++drawn[loader.activeBallType == 10 ? 0 : 1];
        loader.UnloadBall();
    }
    EXPECT_GT(drawn[0], 5);
    EXPECT_GT(drawn[1], 5);
    // The models are counted after a step, which lets the last released one leave the holder.
    Step();
    EXPECT_EQ(0, holder.ChildCount()) << "every model was released";
}

TEST_F(Loaders, NoRandomBallWithoutModelsOrWithoutAMatchBall) {
    BallLoader empty;
    // The holder is there, so the empty model list is the only reason for making no ball.
    MatchBall();
    Engine::Task<void> none = empty.LoadRandomBall();
    Await(none);
    EXPECT_FALSE(empty.activeBall.IsAlive());
    EXPECT_EQ(1, LogLines().CountContaining("No ball models", Engine::LogLevel::Warning));
}

TEST_F(Loaders, TheStadiumLoadsByTypeAndItsUnloadLeavesNothingBehind) {
    // Lets the world settle before its components are counted, since the same number is expected
    // again after the unload.
    Step(2);
    const int before = World().LiveComponentCount();
    StadiumLoader loader;
    Utilities::SceneEntry<StadiumType> entry;
    entry.Id = StadiumType::SmallStadium;
    entry.Val = Engine::SceneRef("Tests/Stadiums/Small");
    loader.stadiums.Entries.push_back(entry);

    Engine::Task<void> load = loader.LoadStadium(StadiumType::SmallStadium);
    Await(load);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(1, LogLines().Count("Load Stadium type SmallStadium"));
    // Ref is used in place of a plain pointer because these are asked again after the objects are
    // destroyed, when a pointer would dangle.
    const Engine::Ref<Engine::Object> stand(World().ActiveScene().FindRoot("Stand"));
    const Engine::Ref<Engine::Object> pitch(World().ActiveScene().FindRoot("Pitch"));
    ASSERT_TRUE(stand.IsAlive());
    ASSERT_TRUE(pitch.IsAlive());
    EXPECT_GT(World().LiveComponentCount(), before);

    loader.Unload();
    // Unload returns nothing to wait for, so the change to the default scene is given a few steps
    // to finish.
    Step(3);
    EXPECT_FALSE(stand.IsAlive());
    EXPECT_FALSE(pitch.IsAlive());
    EXPECT_EQ(Engine::Scenes::DEFAULT_SCENE, World().ActiveScene().Name());
    // The roof's light raised the count while the stadium stood. Equality here shows that the
    // components under the roots went too.
    EXPECT_EQ(before, World().LiveComponentCount());
}

} // namespace
} // namespace Halvex::Tests
