// The interface's sound player: hover, focus and clicks play "POINTER_ENTER", and panels play
// their buckets through the seam it registers while enabled. Built from the shipped sounds.

#include "content/media/SoundMedia.h"
#include "content/templates/InterfaceSounds.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "presentation/audio/UINavigationAudio.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/PanelSounds.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Audio::UINavigationAudio;
using Halvex::Events::EventManager;

// Each test starts with a player that has finished loading, because the constructor runs frames
// until it has. The audio system is made before the player, so whatever the player sounds is
// recorded.
class InterfaceSounds : public HeadlessWorld {
protected:
    InterfaceSounds() {
        World().GetClock().SetTimeScale(1.0f);
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Content::RegisterSounds();
        audio = Engine::Audio::AudioSystem::Create(World());
        Engine::Object& root = Make("GeneralUI");
        // Kept inactive while the sounds are added, so the player is enabled, and starts to load,
        // once it is fully set up.
        root.SetActive(false);
        player = &Content::AddInterfaceSounds(root);
        root.SetActive(true);
        RunUntil([this] { return player->isInitialized; }, 100);
    }
    void TearDown() override {
        // Goes before the world it was created on.
        audio.reset();
        HeadlessWorld::TearDown();
    }

    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const auto& r : audio->Records()) {
            // Interface sounds have no position, so one-shots are the kind to look for.
            if (r.kind == Engine::Audio::AudioRecordKind::OneShot) {
                out.push_back(r.clip);
            }
        }
        return out;
    }

    std::unique_ptr<Engine::Audio::AudioSystem> audio;
    // Not owned: the component belongs to the "GeneralUI" object.
    UINavigationAudio* player = nullptr;
};

TEST_F(InterfaceSounds, HoverAndClickPlayThePointerSoundAndPanelsPlayTheirBuckets) {
    ASSERT_TRUE(player->isInitialized);
    EXPECT_EQ(player, UINavigationAudio::Current());
    EventManager::Trigger(UI::Events::UIPointerEnterEvent());
    // Hover and click share one bucket and so one gate. Without this wait the click would be
    // refused and UI_Hover would be recorded once.
    RunFor(0.3);
    EventManager::Trigger(UI::Events::UIClickEvent());
    RunFor(0.3);
    ASSERT_TRUE(UI::PanelSounds::HasPlayer());
    // Needs no wait before it for the gate's sake, since PANEL_APPEAR is another bucket.
    UI::PanelSounds::Play("PANEL_APPEAR");
    EXPECT_EQ((std::vector<std::string>{"UI_Hover", "UI_Hover", "UI_Appear"}), Clips());
}

TEST_F(InterfaceSounds, WhilePausedThePointerSoundPlaysOnce) {
    // With game time stopped the gate does not open again, so the half seconds run below let no
    // second sound through.
    World().GetClock().SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) {
        EventManager::Trigger(UI::Events::UIPointerEnterEvent());
        RunFor(0.5);
    }
    EXPECT_EQ(1u, Clips().size());
}

TEST_F(InterfaceSounds, DisabledItLeavesThePanelsSeamAndTheBusAndReleasesItsClips) {
    player->SetEnabled(false);
    // Each way in is checked by itself: the seam the panels call, the subscription on the bus, and
    // lastly the loaded clip.
    EXPECT_FALSE(UI::PanelSounds::HasPlayer());
    EXPECT_EQ(0, EventManager::SubscriberCount<UI::Events::UIClickEvent>());
    // A panel may ask for a sound while nobody is registered; the call must then simply do
    // nothing.
    UI::PanelSounds::Play("PANEL_APPEAR");
    EventManager::Trigger(UI::Events::UIClickEvent());
    EXPECT_TRUE(Clips().empty());
    EXPECT_FALSE(Engine::AssetCatalogue::IsLoaded("Audio/UI/UI_Hover"));
}

} // namespace
} // namespace Halvex::Tests
