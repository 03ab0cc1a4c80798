#pragma once
/// The shipped framework root started up in a headless world (null renderer and mixer, player 0
/// joined), with a recorder of the loading, error and pre-match records, and the leak counts.

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "framework/events/UIEvents.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/matchthemes/matchevents/UpcomingMatchEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::MatchEngine {
class MatchEngineLoader;
}

namespace Halvex::Tests {

/// What the records said, in order: "MainMenu", "Big", "BigHidden", "Upcoming", "Error:<text>".
class LoadingRecorder : public Engine::Component {
public:
    std::vector<std::string> records;
    std::shared_ptr<UI::MatchThemes::MatchEvents::UpcomingMatchEvent> upcoming;
    int Count(const std::string& record) const;
    /// The last big-loading record shown or hidden ("Big" / "BigHidden"); empty without one.
    std::string LastBig() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMenu(const UI::Events::MainMenuEvent* e);
    void OnBig(const UI::Events::BigLoadingEvent* e);
    void OnError(const UI::Events::ErrorEvent* e);
    void OnUpcoming(const UI::MatchThemes::MatchEvents::UpcomingMatchEvent* e);
};

/// Everything a match could leave behind.
struct LeakCounts {
    int objects = 0;
    int components = 0;
    int materials = 0;
    int textures = 0;
    int renderTargets = 0;
    int clips = 0;
    int assetReferences = 0;
    int templateInstances = 0;
    friend bool operator==(const LeakCounts&, const LeakCounts&) = default;
};
std::ostream& operator<<(std::ostream& out, const LeakCounts& c);

class LoadingFixture : public HeadlessWorld {
protected:
    LoadingFixture();
    ~LoadingFixture() override;
    void SetUp() override;
    void TearDown() override;

public:
    /// A request for two database teams (by index in the team list), the user at home.
    static Shared::Responses::MatchCreateRequest Request(int home = 0, int away = 1);

protected:
    MatchEngine::MatchEngineLoader& Loader();
    /// The interface template instances now held.
    Engine::Object* GeneralUI();
    Engine::Object* MatchUI();
    LeakCounts Counts();
    /// The roots of the loaded and persistent scenes and the references held by key, for
    /// failure messages.
    std::string Inventory();
    /// Steps until the task is done (false when it was not within `frames`).
    template <class T> bool Await(const Engine::Task<T>& task, int frames = 5000) {
        return RunUntil([&] { return task.IsDone(); }, frames);
    }

    LoadingRecorder* recorder = nullptr;
    /// Set before SetUp: draw with OpenGL off screen at this size when a display can be had
    /// (the null renderer otherwise, and `Drawn()` false).
    int drawWidth = 0;
    int drawHeight = 0;
    bool Drawn() const { return drawn_; }
    Engine::RenderSystem& Render() { return *render_; }

private:
    bool drawn_ = false;
    std::unique_ptr<Engine::RenderSystem> render_;
    std::unique_ptr<Engine::Audio::AudioSystem> audio_;
    std::unique_ptr<Engine::InputSystem> input_;
};

} // namespace Halvex::Tests
