// The shipped match template's screen transition: a restart in a match built from the content
// is set up behind a still of the main camera that fades out, and play waits for the fade.

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "framework/CameraTransition.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/balls/Ball.h"
#include "tests/match/creation/CreationFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;

class ScreenTransitionInMatch : public CreationFixture {
protected:
    ScreenTransitionInMatch() { render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{}); }
    // The render system goes before the world it hooks into.
    void TearDown() override {
        render_.reset();
        CreationFixture::TearDown();
    }
    std::unique_ptr<Engine::RenderSystem> render_;
};

TEST_F(ScreenTransitionInMatch, AThrowInIsSetUpBehindAStillThatFadesOut) {
    Engine::Object& cameraObject = Make("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Engine::Camera>();
    Create();
    ASSERT_TRUE(RunUntil([&] { return HasFlag(manager->MatchFlags, MatchStatus::Playing); }, 600));

    CameraTransition* transition = CameraTransition::Current();
    ASSERT_NE(nullptr, transition);
    EXPECT_EQ(&transition->GetObject().Root(), &manager->GetObject().Root()) << "the match template holds it";
    ASSERT_TRUE(transition->canvasGroup);
    ASSERT_TRUE(transition->rawImage);

    // The match set-up took the still before play; this throw-in takes it again in place.
    const Engine::Owned<Engine::RenderTexture> prepared = transition->CurrentStill();
    ASSERT_TRUE(prepared.IsAlive()) << "the still is made before play";
    ASSERT_EQ(0.0f, transition->canvasGroup->Alpha());
    manager->ball->LastTouchedPlayer = manager->GameTeam2->GamePlayers()[5];
    Halvex::Events::EventManager::Trigger(MatchEngine::Events::ThrowInEvent(Engine::Vector3(40.0f, 0.3f, 60.5f)));
    ASSERT_TRUE(RunUntil([&] { return transition->canvasGroup->Alpha() > 0.0f; }, 300));
    const double coveredAt = Now();
    EXPECT_TRUE(transition->CurrentStill() == prepared);
    EXPECT_EQ(transition->CurrentStill().Get(), transition->rawImage->GetTexture().AsRenderTexture());
    EXPECT_GT(transition->canvasGroup->Alpha(), 0.8f) << "the still covers the cut";
    EXPECT_FALSE(IsExactly(manager->MatchFlags, MatchStatus::WaitingForKickOff));

    ASSERT_TRUE(RunUntil([&] { return IsExactly(manager->MatchFlags, MatchStatus::WaitingForKickOff); }, 600));
    EXPECT_EQ(0.0f, transition->canvasGroup->Alpha());
    EXPECT_NEAR(1.0f / transition->fadeOutSpeed + 1.0f, Now() - coveredAt, 0.1)
        << "play waits for the fade and one second more";
    EXPECT_EQ(0, LogLines().CountContaining("cannot run", Engine::LogLevel::Warning));
}

} // namespace
} // namespace Halvex::Tests
