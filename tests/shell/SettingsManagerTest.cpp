/*
 * Checks that the settings panel keeps the stored preference, the mixer volume or engine quality
 * level, and the lit button in step, and that each switch plays a click. The fixture builds the
 * panel inactive with its images and click source wired, and a test activates it to make it read
 * or create the stored values. Tests then call the panel's switches and look at the store, the
 * mixer parameters and the sprites. The preference store and the quality level are process-wide,
 * so the constructor sets them and TearDown puts them back.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/Image.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "shell/SettingsManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

using Halvex::Shell::SettingsManager;

/// A settings panel with its buttons, over the null mixer and a fresh store.
class Settings : public Halvex::Tests::HeadlessWorld {
protected:
    Settings() {
        auto store = std::make_unique<Engine::MemoryPreferenceStore>();
        // The raw pointer is taken before ownership moves to Prefs, and is usable only until
        // TearDown replaces the store.
        store_ = store.get();
        Engine::Prefs::Install(std::move(store));
        // Level 0 differs from the 2 that a first opening applies, so a panel that applied nothing
        // would be noticed.
        Engine::Graphics::Quality().Set(0);
        audio = Engine::Audio::AudioSystem::Create(World(), {Engine::Audio::AudioBackendKind::Null, true});
        panelObject = &Make("SettingPanel");
        // Kept inactive while the references are filled in, so the panel first opens with its
        // sprites, images and click source in place.
        panelObject->SetActive(false);
        panel = &panelObject->AddComponent<SettingsManager>();
        // Two separate empty sprites are enough, since Lit compares pointers and not pictures.
        panel->_OnBtnSprite = std::make_shared<Engine::Gui::Sprite>();
        panel->_OffBtnSprite = std::make_shared<Engine::Gui::Sprite>();
        auto button = [this](const std::string& name) {
            return Engine::Ref<Engine::Gui::Image>(&Make(name, panelObject).AddComponent<Engine::Gui::Image>());
        };
        // Index 0 is the On button and index 1 the Off button, an order the Lit checks depend on.
        // QualityImage is indexed by level.
        panel->sfxImage = {button("SfxOn"), button("SfxOff")};
        panel->musicImage = {button("MusicOn"), button("MusicOff")};
        for (int q = 0; q < 3; ++q) {
            panel->QualityImage.push_back(button("Quality" + std::to_string(q)));
        }
        Engine::Object& click = Make("Click", panelObject);
        auto& source = click.AddComponent<Engine::Audio::AudioSource>();
        source.SetClip(Engine::Asset<Engine::Audio::AudioClip>(clickClip));
        panel->_ac = Engine::Ref<Engine::Audio::AudioSource>(&source);
    }
    void TearDown() override {
        audio.reset();
        HeadlessWorld::TearDown();
        Engine::Prefs::Install(nullptr);
        Engine::Graphics::Quality().Set(Engine::QualitySettings::DEFAULT_LEVEL);
    }
    float Param(const char* name) const {
        // The start value matches no expected level, so a parameter left unwritten cannot pass for
        // 0 or -80.
        float db = 123.0f;
        EXPECT_TRUE(audio->GetParameter(name, db));
        return db;
    }
    bool Lit(const std::vector<Engine::Ref<Engine::Gui::Image>>& images, size_t i) const {
        return images[i]->GetSprite() == panel->_OnBtnSprite;
    }

    // 441 samples at 22050 per second last 0.02 seconds. Member initialisers run before the
    // constructor body, so the clip exists when the click source is given it.
    std::shared_ptr<Engine::Audio::AudioClip> clickClip =
        Engine::Audio::AudioClip::FromMono("Click", 22050, std::vector<float>(441, 0.5f));
    std::unique_ptr<Engine::Audio::AudioSystem> audio;
    Engine::Object* panelObject = nullptr;
    SettingsManager* panel = nullptr;
    Engine::MemoryPreferenceStore* store_ = nullptr;
};

TEST_F(Settings, AFirstOpeningStoresTheDefaultsAndAppliesThem) {
    panelObject->SetActive(true);
    // The fallback of -1 comes back for a missing key, so these checks prove that the defaults
    // were written and not merely assumed.
    EXPECT_EQ(2, Engine::Prefs::GetInt("Quality", -1));
    EXPECT_EQ(1, Engine::Prefs::GetInt("Sfx", -1));
    EXPECT_EQ(1, Engine::Prefs::GetInt("Music", -1));
    EXPECT_EQ(2, Engine::Graphics::Quality().Current());
    EXPECT_FLOAT_EQ(0.0f, Param("SfxVolume"));
    EXPECT_FLOAT_EQ(0.0f, Param("MusicVolume"));
    EXPECT_TRUE(Lit(panel->QualityImage, 2));
    EXPECT_FALSE(Lit(panel->QualityImage, 0));
    EXPECT_TRUE(Lit(panel->sfxImage, 0));
    EXPECT_FALSE(Lit(panel->sfxImage, 1));
    EXPECT_TRUE(Lit(panel->musicImage, 0));
    EXPECT_GE(store_->SaveCount(), 3);
}

TEST_F(Settings, SwitchingMusicAndEffectsSetsTheMixerAndTheStore) {
    panelObject->SetActive(true);
    struct Toggle {
        bool music;
        const char* key;
        const char* parameter;
        int stored;
        float db;
        const char* line;
    };
    // The rows depend on their order. Both switches start at 1, so the first call turns music off
    // (stored 0, -80 dB) and the second turns it on again (stored 1, 0 dB); effects then do the
    // same.
    const Toggle toggles[] = {
        {true, "Music", "MusicVolume", 0, -80.0f, "Music: False"},
        {true, "Music", "MusicVolume", 1, 0.0f, "Music: True"},
        {false, "Sfx", "SfxVolume", 0, -80.0f, "SFX: False"},
        {false, "Sfx", "SfxVolume", 1, 0.0f, "SFX: True"},
    };
    for (const Toggle& s : toggles) {
        SCOPED_TRACE(s.line);
        // Cleared for each row, so the count of exactly one line belongs to this switch alone.
        LogLines().Clear();
        if (s.music) {
            panel->SwithcMusic();
        } else {
            panel->SwithcSFX();
        }
        EXPECT_EQ(s.stored, Engine::Prefs::GetInt(s.key, -1));
        EXPECT_FLOAT_EQ(s.db, Param(s.parameter));
        EXPECT_EQ(1, LogLines().Count(s.line));
        const auto& images = std::string(s.key) == "Music" ? panel->musicImage : panel->sfxImage;
        EXPECT_TRUE(Lit(images, s.stored == 1 ? 0 : 1));
        EXPECT_FALSE(Lit(images, s.stored == 1 ? 1 : 0));
    }
    // Off stays off when the panel opens again.
    panel->SetMusic(false);
    // Closing and opening again makes the panel apply the stored values, here 0 for music and 1
    // for effects.
    panelObject->SetActive(false);
    panelObject->SetActive(true);
    EXPECT_FLOAT_EQ(-80.0f, Param("MusicVolume"));
    EXPECT_FLOAT_EQ(0.0f, Param("SfxVolume"));
}

TEST_F(Settings, TheQualityLevelIsStoredAppliedAndKeptWithinTheEngineLevels) {
    panelObject->SetActive(true);
    const int levels = Engine::Graphics::Quality().Count();
    struct Case {
        int asked;
        int expected;
    };
    // Requests outside the engine's range are clamped, and the clamped number is what gets stored.
    // With 6 levels, for example, asking for 9 gives 5 and asking for -4 gives 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{levels - 1, levels - 1}, Case{levels + 3, levels - 1}, Case{-4, 0}}) {
        SCOPED_TRACE(c.asked);
        panel->SetQuality(c.asked);
        EXPECT_EQ(c.expected, Engine::Graphics::Quality().Current());
        EXPECT_EQ(c.expected, Engine::Prefs::GetInt("Quality", -1));
        for (size_t i = 0; i < panel->QualityImage.size(); ++i) {
            // A level beyond the last button leaves every button unlit.
            EXPECT_EQ(static_cast<int>(i) == c.expected, Lit(panel->QualityImage, i)) << "button " << i;
        }
    }
    // An edited file with a level the engine lacks opens at the nearest level.
    Engine::Prefs::SetInt("Quality", 99);
    panelObject->SetActive(false);
    panelObject->SetActive(true);
    EXPECT_EQ(levels - 1, Engine::Graphics::Quality().Current());
}

TEST_F(Settings, EverySwitchClicks) {
    panelObject->SetActive(true);
    audio->ClearRecords();
    // Effects and music are already on after a first opening, so this also shows that setting a
    // switch to the value it has still clicks.
    panel->SetSFX(true);
    panel->SetMusic(true);
    panel->SetQuality(1);
    int plays = 0;
    for (const auto& r : audio->Records()) {
        plays += r.kind == Engine::Audio::AudioRecordKind::Play && r.sourceName == "Click" ? 1 : 0;
    }
    EXPECT_EQ(3, plays);
}

} // namespace
