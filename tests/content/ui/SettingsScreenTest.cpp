// The shipped settings screen: on the general interface, switched on as the menu does, its
// buttons set the engine's quality level and the mixer's exposed volumes and store them; the
// stored choices hold from the next start-up on; the focus reaches it by keyboard and pad and
// leaves with it.

#include "content/ui/SettingsScreenBuilder.h"
#include "engine/audio/AudioSource.h"
#include "shell/SettingsManager.h"
#include "shell/SettingsPanel.h"
#include "tests/content/ui/ShippedScreens.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Shell::SettingsManager;
using Shell::SettingsPanel;

class SettingsScreen : public ShippedScreens {
protected:
    /// Starts up and opens the settings screen as the menu does.
    void Open() {
        ASSERT_TRUE(StartUp());
        screen = SettingsPanel::Find();
        ASSERT_NE(nullptr, screen);
        ASSERT_FALSE(screen->IsActive()) << "the menu opens it";
        ASSERT_TRUE(SettingsPanel::Open());
        Step(30);
        panel = screen->GetComponent<SettingsPanel>();
        settings = screen->GetComponent<SettingsManager>();
        ASSERT_TRUE(panel->IsActive());
    }
    UI::InteractiveUIElement& Button(const std::string& name) {
        Engine::Object* o = Find(*screen, name);
        EXPECT_NE(nullptr, o) << name;
        return *o->GetComponent<UI::InteractiveUIElement>();
    }
    bool Lit(const std::string& name) {
        Engine::Object* o = Find(*screen, name);
        return o != nullptr && o->FindChild("Face")->GetComponent<Engine::Gui::Image>()->GetSprite() == settings->_OnBtnSprite;
    }

    Engine::Object* screen = nullptr;
    SettingsPanel* panel = nullptr;
    SettingsManager* settings = nullptr;
};

TEST_F(SettingsScreen, TheGeneralInterfaceCarriesItWithAButtonPerQualityLevel) {
    Open();
    ASSERT_EQ(Engine::Graphics::Quality().Count(), static_cast<int>(settings->QualityImage.size()));
    ASSERT_EQ(2u, settings->sfxImage.size());
    ASSERT_EQ(2u, settings->musicImage.size());
    for (const auto& image : settings->QualityImage) {
        EXPECT_NE(nullptr, image.Get());
    }
    ASSERT_NE(nullptr, settings->_ac.Get());
    EXPECT_TRUE(settings->_ac->Clip()) << "the click has its sound";
    EXPECT_NE(settings->_OnBtnSprite, settings->_OffBtnSprite);
    // A first opening stores the defaults and lights them.
    EXPECT_EQ(2, Pref("Quality"));
    EXPECT_EQ(1, Pref("Sfx"));
    EXPECT_EQ(1, Pref("Music"));
    EXPECT_TRUE(Lit("Quality2"));
    EXPECT_FALSE(Lit("Quality0"));
    EXPECT_TRUE(Lit("SfxOn"));
    EXPECT_TRUE(Lit("MusicOn"));
    EXPECT_FALSE(Lit("MusicOff"));
}

TEST_F(SettingsScreen, EachButtonSetsTheEngineAndTheMixerAndStoresTheChoice) {
    Open();
    struct Case {
        const char* button;
        const char* key;
        int stored;
        const char* parameter; // null: the quality level
        float decibels;
    };
    const Case cases[] = {
        {"MusicOff", "Music", 0, "MusicVolume", -80.0f}, {"SfxOff", "Sfx", 0, "SfxVolume", -80.0f},
        {"MusicOn", "Music", 1, "MusicVolume", 0.0f},    {"SfxOn", "Sfx", 1, "SfxVolume", 0.0f},
        {"Quality5", "Quality", 5, nullptr, 0.0f},       {"Quality0", "Quality", 0, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int saves = store_->SaveCount();
        Button(c.button).OnClick();
        Step(20);
        EXPECT_EQ(c.stored, Pref(c.key));
        EXPECT_GT(store_->SaveCount(), saves) << "stored at once";
        EXPECT_TRUE(Lit(c.button));
        if (c.parameter != nullptr) {
            EXPECT_FLOAT_EQ(c.decibels, Param(c.parameter));
        } else {
            EXPECT_EQ(c.stored, Engine::Graphics::Quality().Current());
        }
    }
}

TEST_F(SettingsScreen, StoredChoicesHoldFromStartUpAndShowWhenItOpens) {
    // What a previous run left behind.
    Engine::Prefs::SetInt("Quality", 1);
    Engine::Prefs::SetInt("Sfx", 0);
    Engine::Prefs::SetInt("Music", 0);
    ASSERT_TRUE(StartUp());
    Step(5);
    EXPECT_FLOAT_EQ(-80.0f, Param("MusicVolume")) << "before the settings ever open";
    EXPECT_FLOAT_EQ(-80.0f, Param("SfxVolume"));
    EXPECT_EQ(1, Engine::Graphics::Quality().Current());
    ASSERT_TRUE(SettingsPanel::Open());
    Step(30);
    screen = SettingsPanel::Find();
    settings = screen->GetComponent<SettingsManager>();
    EXPECT_TRUE(Lit("Quality1"));
    EXPECT_TRUE(Lit("SfxOff"));
    EXPECT_TRUE(Lit("MusicOff"));
    EXPECT_FALSE(Lit("MusicOn"));
    EXPECT_EQ(0, Pref("Music"));
}

TEST_F(SettingsScreen, TheKeyboardAndThePadReachItsButtonsAndBackLeavesWithTheFocus) {
    Open();
    // The first key wakes the focus on the back button; held, it goes on down to the levels.
    ASSERT_TRUE(HoldKeyUntil("<Keyboard>/downArrow", "Quality0")) << FocusName();
    ASSERT_TRUE(HoldKeyUntil("<Keyboard>/rightArrow", "Quality1")) << FocusName();
    Tap("<Keyboard>/enter");
    EXPECT_EQ(1, Pref("Quality"));

    UsePad();
    ASSERT_TRUE(StickUntil({0.0f, -1.0f}, "MusicOff")) << FocusName();
    Tap("<Gamepad>/buttonSouth");
    EXPECT_EQ(0, Pref("Music"));
    EXPECT_FLOAT_EQ(-80.0f, Param("MusicVolume"));

    // The mouse presses back: the screen goes and so do its buttons from the focus.
    Keys().Click(ScreenOf(Button("BackButton").GetObject()));
    Step(30);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_FALSE(panel->IsActive());
    const auto* layer = UI::GamepadInput::SnapManager::FindLayer(Content::SETTINGS_FOCUS_LAYER);
    ASSERT_NE(nullptr, layer);
    EXPECT_TRUE(layer->List.empty());
    EXPECT_FALSE(layer->IsEnabled);

    // Opened again, it shows in full and takes the focus again.
    ASSERT_TRUE(SettingsPanel::Open());
    Step(30);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_FALSE(layer->List.empty());
    EXPECT_EQ(1.0f, panel->canvasGroup->Alpha());

    // B on the pad goes back as well.
    UsePad();
    Tap("<Gamepad>/buttonEast");
    Step(10);
    EXPECT_FALSE(screen->IsActive());
}

} // namespace
} // namespace Halvex::Tests
