/*
 * Plays interface sounds that arrive by two routes: pointer events from the event manager, and
 * buckets requested through PanelSounds. Both end in PlayBucket, which stays silent until the base
 * has loaded the collection. Disabling removes both routes before the clips are released.
 */
#include "presentation/audio/UINavigationAudio.h"

#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "ui/PanelSounds.h"

namespace Halvex::Audio {

using Halvex::Events::EventManager;

void UINavigationAudio::OnEnable() {
    AudioMaster<UINavigationAudio>::OnEnable();
    EventManager::Subscribe<UI::Events::UIPointerEnterEvent>(this, &UINavigationAudio::OnPointerEnter);
    EventManager::Subscribe<UI::Events::UIClickEvent>(this, &UINavigationAudio::OnClick);
    UI::PanelSounds::SetPlayer(UI::PanelSounds::Player(this, &UINavigationAudio::PlayBucket));
}

void UINavigationAudio::OnDisable() {
    EventManager::UnSubscribe<UI::Events::UIPointerEnterEvent>(this, &UINavigationAudio::OnPointerEnter);
    EventManager::UnSubscribe<UI::Events::UIClickEvent>(this, &UINavigationAudio::OnClick);
    // Built from the same object and method as in OnEnable, to identify the player being cleared.
    UI::PanelSounds::ClearPlayer(UI::PanelSounds::Player(this, &UINavigationAudio::PlayBucket));
    AudioMaster<UINavigationAudio>::OnDisable();
}

void UINavigationAudio::OnPointerEnter(const UI::Events::UIPointerEnterEvent*) { PlayBucket(POINTER_ENTER, 1.0f); }

// Hover and click share one replay gate, so a click less than playOffset after a hover sound is
// silent.
void UINavigationAudio::OnClick(const UI::Events::UIClickEvent*) { PlayBucket(POINTER_ENTER, 1.0f); }

void UINavigationAudio::PlayBucket(const std::string& bucketId, float volume) {
    if (audioManager) {
        audioManager->Play(bucketId, volume);
    }
}

} // namespace Halvex::Audio
