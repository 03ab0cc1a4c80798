#pragma once
/// The interface's sound player: a hover or focus and a click sound for every interactive
/// element, and the player that panels and navigation groups play their appear, disappear and
/// select buckets through (`UINavigationAudio::Current()->audioManager`).

#include "presentation/audio/AudioMaster.h"

#include <string>

namespace Halvex::UI::Events {
struct UIClickEvent;
struct UIPointerEnterEvent;
} // namespace Halvex::UI::Events

namespace Halvex::Audio {

class UINavigationAudio : public AudioMaster<UINavigationAudio> {
public:
    /// The bucket of a pointer entry and of a click.
    static constexpr const char* POINTER_ENTER = "POINTER_ENTER";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPointerEnter(const UI::Events::UIPointerEnterEvent* e);
    void OnClick(const UI::Events::UIClickEvent* e);
    /// What the panels' sound seam calls.
    void PlayBucket(const std::string& bucketId, float volume);
};

} // namespace Halvex::Audio
