#include "framework/CameraTransition.h"

#include "engine/core/Object.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Halvex::Tests {
namespace {

/// Counts the stills alive, so a test sees every render target released.
struct StillLedger {
    int live = 0;
    int made = 0;
};

class FakeStill : public IScreenStill {
public:
    explicit FakeStill(std::shared_ptr<StillLedger> ledger) : ledger_(std::move(ledger)) { ++ledger_->live; }
    ~FakeStill() override { --ledger_->live; }

private:
    std::shared_ptr<StillLedger> ledger_;
};

class FakeCapture : public IScreenCapture {
public:
    int ScreenWidth() const override { return 1280; }
    int ScreenHeight() const override { return 720; }
    std::unique_ptr<IScreenStill> CaptureMainCamera(int width, int height, int depthBits) override {
        requests.push_back({width, height, depthBits});
        if (!hasMainCamera) {
            return nullptr;
        }
        ++ledger->made;
        return std::make_unique<FakeStill>(ledger);
    }

    struct Request {
        int width, height, depthBits;
    };
    std::vector<Request> requests;
    bool hasMainCamera = true;
    std::shared_ptr<StillLedger> ledger = std::make_shared<StillLedger>();
};

class FakeImage : public Engine::Component, public ITransitionImage {
public:
    void SetTexture(const IScreenStill* still) override { shown = still; }
    const IScreenStill* shown = nullptr;
};

class FakeGroup : public Engine::Component, public ITransitionGroup {
public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 0.0f;
};

/// A transition wired to a fake capture, image and group, with a half-second fade.
struct Rig {
    Rig() {
        transition.rawImage = &image;
        transition.canvasGroup = &group;
        transition.screenCapture = capture;
        transition.fadeOutSpeed = 2.0f;
    }
    const StillLedger& Ledger() const { return *capture->ledger; }

    std::shared_ptr<FakeCapture> capture = std::make_shared<FakeCapture>();
    CameraTransition& transition = Engine::Object::Create("transition").AddComponent<CameraTransition>();
    FakeImage& image = Engine::Object::Create("image").AddComponent<FakeImage>();
    FakeGroup& group = Engine::Object::Create("group").AddComponent<FakeGroup>();
};

class Transitions : public HeadlessWorld {
protected:
    std::function<void()> Done() {
        return [this] { completedAt.push_back(World().GetClock().RealTime()); };
    }

    std::vector<double> completedAt;
    Rig rig;
    CameraTransition& transition = rig.transition;
    FakeGroup& group = rig.group;
};

TEST_F(Transitions, CoversTheScreenWithACaptureAndFadesItOutOnRealTime) {
    World().GetClock().SetTimeScale(0.0f); // a paused match still fades
    Step();
    transition.StartTransition(Done());
    ASSERT_EQ(1u, rig.capture->requests.size());
    EXPECT_EQ(1280, rig.capture->requests[0].width);
    EXPECT_EQ(720, rig.capture->requests[0].height);
    EXPECT_EQ(8, rig.capture->requests[0].depthBits);
    EXPECT_NE(nullptr, rig.image.shown);
    EXPECT_EQ(transition.CurrentStill(), rig.image.shown);
    EXPECT_GT(group.alpha, 0.95f);

    RunFor(0.25);
    EXPECT_NEAR(0.5f, group.alpha, 0.05f);
    EXPECT_TRUE(completedAt.empty());
    RunFor(0.5);
    EXPECT_EQ(0.0f, group.alpha);
    ASSERT_EQ(1u, completedAt.size());
    EXPECT_NEAR(0.5, completedAt[0], 0.04);
}

TEST_F(Transitions, CompletesAtOnceWhenItCannotRun) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> breakIt;
    };
    const Case cases[] = {
        {"no capture service", [](Rig& r) { r.transition.screenCapture.reset(); }},
        {"no main camera", [](Rig& r) { r.capture->hasMainCamera = false; }},
        {"no raw image", [](Rig& r) { r.transition.rawImage.Reset(); }},
        {"no canvas group", [](Rig& r) { r.transition.canvasGroup.Reset(); }},
        {"image destroyed", [](Rig& r) { Engine::Destroy(&r.image.GetObject()); }},
        {"inactive object", [](Rig& r) { r.transition.GetObject().SetActive(false); }},
        {"disabled component", [](Rig& r) { r.transition.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines().Clear();
        Rig broken;
        c.breakIt(broken);
        int completions = 0;
        broken.transition.StartTransition([&] { ++completions; });
        EXPECT_EQ(1, completions);
        EXPECT_EQ(0.0f, broken.group.alpha) << "nothing covers the screen";
        EXPECT_EQ(0, broken.Ledger().live);
        Step(60);
        EXPECT_EQ(1, completions);
        EXPECT_EQ(1, LogLines().CountContaining("cannot run", Engine::LogLevel::Warning));
    }
}

TEST_F(Transitions, ASecondTransitionMidFadeReplacesTheStillAndBothComplete) {
    transition.StartTransition(Done());
    RunFor(0.25);
    const IScreenStill* first = transition.CurrentStill();
    transition.StartTransition(Done());
    EXPECT_EQ(1, rig.Ledger().live) << "the first capture is released";
    EXPECT_EQ(2, rig.Ledger().made);
    EXPECT_NE(first, rig.image.shown);
    Step();
    EXPECT_GT(group.alpha, 0.9f) << "the newer fade writes last";
    RunFor(1.0);
    ASSERT_EQ(2u, completedAt.size());
    EXPECT_LT(completedAt[0], completedAt[1]);
    EXPECT_EQ(0.0f, group.alpha);
}

TEST_F(Transitions, ReleasesItsStillWhenDestroyed) {
    transition.StartTransition(Done());
    ASSERT_EQ(1, rig.Ledger().live);
    Engine::Destroy(&transition.GetObject());
    EXPECT_EQ(0, rig.Ledger().live);
    EXPECT_EQ(nullptr, rig.image.shown);
}

TEST_F(Transitions, StillCompletesWhenItsGroupGoesMidFade) {
    transition.StartTransition(Done());
    RunFor(0.2);
    Engine::Destroy(&group.GetObject());
    RunFor(1.0);
    EXPECT_EQ(1u, completedAt.size());
}

} // namespace
} // namespace Halvex::Tests
