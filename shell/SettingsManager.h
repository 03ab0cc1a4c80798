#pragma once
/// The settings panel: the graphics quality level and the on/off switches of sound effects and
/// music. The choices are stored ("Quality", "Sfx", "Music") and applied to the engine's quality
/// level and to the mixer's exposed "SfxVolume" and "MusicVolume" (0 dB on, −80 dB off).

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/Image.h"
#include "engine/gui/Sprite.h"

#include <memory>
#include <vector>

namespace Engine::Gui {
class CanvasGroup;
}

namespace Halvex::Shell {

class SettingsManager : public Engine::Component {
public:
    static constexpr const char* QUALITY_KEY = "Quality";
    static constexpr const char* SFX_KEY = "Sfx";
    static constexpr const char* MUSIC_KEY = "Music";
    static constexpr int DEFAULT_QUALITY = 2;
    static constexpr float ON_DB = 0.0f;
    static constexpr float OFF_DB = -80.0f;

    std::shared_ptr<Engine::Gui::Sprite> _OnBtnSprite;
    std::shared_ptr<Engine::Gui::Sprite> _OffBtnSprite;
    /// The on (0) and off (1) buttons of effects and of music; one button per quality level.
    std::vector<Engine::Ref<Engine::Gui::Image>> sfxImage;
    std::vector<Engine::Ref<Engine::Gui::Image>> musicImage;
    std::vector<Engine::Ref<Engine::Gui::Image>> QualityImage;
    /// The click sound's source.
    Engine::Ref<Engine::Audio::AudioSource> _ac;
    Engine::Ref<Engine::Gui::CanvasGroup> _cg;
    bool turnOff = false;

    /// Applies the stored values as the panel does when it opens.
    void Init();
    void SetQuality(int q);
    void SetSFX(bool on);
    void SetMusic(bool on);
    void SetHighlight(const std::vector<Engine::Ref<Engine::Gui::Image>>& images, int i);
    void SwithcSFX();
    void SwithcMusic();

    /// The stored quality and switches applied to the engine and the mixer, without a click and
    /// without writing the store: what holds from start-up on, before the panel ever opens.
    static void ApplyStoredSettings();
    /// The stored quality, clamped to the engine's levels.
    static int StoredQuality();

protected:
    void OnEnable() override;

private:
    void Click();
};

} // namespace Halvex::Shell
