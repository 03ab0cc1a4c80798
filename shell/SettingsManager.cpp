/*
 * Keeps the graphics quality and the two sound switches in step between the preference store, the
 * engine and the highlighted buttons. A setter does all of it for one value: highlight, apply,
 * store and save. `Init` sends the stored values through the same setters whenever the panel is
 * enabled, while `ApplyStoredSettings` needs no panel.
 */
#include "shell/SettingsManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace Halvex::Shell {

namespace {

void SetMixer(const char* parameter, bool on) {
    if (Engine::Audio::AudioSystem* audio = Engine::Audio::AudioSystem::Active()) {
        // Off turns the mixer down to −80 dB, a ten-thousandth of the amplitude; the sources
        // themselves keep playing.
        audio->SetParameter(parameter, on ? SettingsManager::ON_DB : SettingsManager::OFF_DB);
    }
}

int ClampQuality(int q) {
    const int count = Engine::Graphics::Quality().Count();
    // With four levels, a stored 7 becomes 3 and −1 becomes 0. With no levels the upper bound
    // would be −1, below the lower one, which `std::clamp` does not allow.
    return count > 0 ? std::clamp(q, 0, count - 1) : 0;
}

} // namespace

int SettingsManager::StoredQuality() { return ClampQuality(Engine::Prefs::GetInt(QUALITY_KEY, DEFAULT_QUALITY)); }

void SettingsManager::ApplyStoredSettings() {
    Engine::Graphics::Quality().Set(StoredQuality());
    SetMixer("SfxVolume", Engine::Prefs::GetInt(SFX_KEY, 1) != 0);
    SetMixer("MusicVolume", Engine::Prefs::GetInt(MUSIC_KEY, 1) != 0);
}

void SettingsManager::OnEnable() { Init(); }

void SettingsManager::Init() {
    // An out-of-range stored level is corrected in the store too, since `SetQuality` saves the
    // clamped value.
    SetQuality(Engine::Prefs::GetInt(QUALITY_KEY, DEFAULT_QUALITY));
    SetSFX(Engine::Prefs::GetInt(SFX_KEY, 1) != 0);
    SetMusic(Engine::Prefs::GetInt(MUSIC_KEY, 1) != 0);
}

void SettingsManager::Click() {
    if (Engine::Audio::AudioSource* click = _ac.Get()) {
        click->Play();
    }
}

void SettingsManager::SetQuality(int q) {
    // A stored level the engine does not have (an edited file) becomes the nearest one.
    q = ClampQuality(q);
    Click();
    SetHighlight(QualityImage, q);
    Engine::Graphics::Quality().Set(q);
    Engine::Prefs::SetInt(QUALITY_KEY, q);
    Engine::Prefs::Save();
}

void SettingsManager::SetSFX(bool on) {
    SetHighlight(sfxImage, on ? 0 : 1);
    SetMixer("SfxVolume", on);
    Engine::Prefs::SetInt(SFX_KEY, on ? 1 : 0);
    Engine::Prefs::Save();
    Click();
}

void SettingsManager::SetMusic(bool on) {
    SetHighlight(musicImage, on ? 0 : 1);
    SetMixer("MusicVolume", on);
    Engine::Prefs::SetInt(MUSIC_KEY, on ? 1 : 0);
    Engine::Prefs::Save();
    Click();
}

void SettingsManager::SetHighlight(const std::vector<Engine::Ref<Engine::Gui::Image>>& images, int i) {
    for (const auto& image : images) {
        if (Engine::Gui::Image* img = image.Get()) {
            img->SetSprite(_OffBtnSprite);
        }
    }
    // Everything was set to off first, so an index outside the list leaves no button highlighted.
    if (i >= 0 && i < static_cast<int>(images.size())) {
        if (Engine::Gui::Image* img = images[static_cast<size_t>(i)].Get()) {
            img->SetSprite(_OnBtnSprite);
        }
    }
}

void SettingsManager::SwithcSFX() {
    // A key not yet stored reads as 1, so the very first press turns effects off.
    const bool on = Engine::Prefs::GetInt(SFX_KEY, 1) != 1;
    Engine::Log::Info("SFX: {0}", on ? "True" : "False");
    SetSFX(on);
}

void SettingsManager::SwithcMusic() {
    const bool on = Engine::Prefs::GetInt(MUSIC_KEY, 1) != 1;
    SetMusic(on);
    Engine::Log::Info("Music: {0}", on ? "True" : "False");
}

} // namespace Halvex::Shell
