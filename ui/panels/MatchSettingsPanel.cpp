/*
 * Ties three selectors to stored preferences, statics and labels. `OnCreate` sets each selector's
 * range and handler, then selects the stored value, so that the handler fills the static and the
 * label just as a user's step does. The AI level can also change from outside through
 * `StoreAILevel`, so `OnEnable` reads it again each time the panel is shown.
 */
#include "ui/panels/MatchSettingsPanel.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/prefs/Prefs.h"

namespace Halvex::UI::Panels {

namespace {
void SetText(const Engine::Ref<Engine::Gui::Text>& text, const std::string& value) {
    if (Engine::Gui::Text* t = text.Get()) {
        t->SetText(value);
    }
}
} // namespace

Data::AILevel MatchSettingsPanel::StoredAILevel() {
    const int stored = Engine::Prefs::GetInt(SETTING_AILEVEL, DEFAULT_AILEVEL);
    // With a range of 5, stored values 0 to 4 pass, while 5 or -1 becomes Amateur; this keeps the
    // cast within the enumeration.
    return stored >= 0 && stored < AILEVEL_RANGE ? static_cast<Data::AILevel>(stored)
                                                 : Data::AILevel::Amateur;
}

// Touches only the static and the preference; the selector and the label catch up in `OnEnable`.
void MatchSettingsPanel::StoreAILevel(Data::AILevel level) {
    AILEVEL = level;
    Engine::Prefs::SetInt(SETTING_AILEVEL, static_cast<int>(level));
}

void MatchSettingsPanel::OnCreate() {
    Selector* dayTime = dayTimeSelector.Get();
    Selector* side = sideSelector.Get();
    Selector* aiLevel = aiLevelSelector.Get();
    if (dayTime != nullptr) {
        dayTime->Max = DAYTIME_RANGE;
        dayTime->OnSelectionUpdate.AddListener(
            Engine::CallbackList<int>::Listener(this, &MatchSettingsPanel::OnDayTimeChanged));
    }
    if (side != nullptr) {
        side->Max = SIDE_RANGE;
        side->OnSelectionUpdate.AddListener(
            Engine::CallbackList<int>::Listener(this, &MatchSettingsPanel::OnSideChanged));
    }
    if (aiLevel != nullptr) {
        // All five levels are offered; the AI handler is the selector's only run-time listener.
        aiLevel->Max = AILEVEL_RANGE;
        aiLevel->OnSelectionUpdate.RemoveAllListeners();
        aiLevel->OnSelectionUpdate.AddListener(
            Engine::CallbackList<int>::Listener(this, &MatchSettingsPanel::OnAILevelChanged));
    }
    const int storedLevel = Engine::Prefs::GetInt(SETTING_AILEVEL, DEFAULT_AILEVEL);
    const int storedSide = Engine::Prefs::GetInt(SETTING_SIDE, DEFAULT_SIDE);
    const int storedDayTime = Engine::Prefs::GetInt(SETTING_DAYTIME, DEFAULT_DAYTIME);
    // Selecting must come after the ranges and handlers are set, or the statics and labels would
    // miss the stored values. A missing side selector leaves `SIDE` as it was.
    if (side != nullptr) {
        side->SetSelected(storedSide);
    }
    if (aiLevel != nullptr) {
        aiLevel->SetSelected(storedLevel);
    }
    if (dayTime != nullptr) {
        dayTime->SetSelected(storedDayTime);
    }
    GetObject().SetActive(false);
}

void MatchSettingsPanel::OnEnable() {
    // The difficulty buttons of the main menu store a level while the panel sleeps; showing
    // the panel shows that level rather than the one it last selected itself.
    Selector* aiLevel = aiLevelSelector.Get();
    const Data::AILevel stored = StoredAILevel();
    AILEVEL = stored;
    // `OnCreate` gives the selector this range; one with another range is left alone, while the
    // static and the label are still updated. The silent call goes with setting those two by hand
    // here.
    if (aiLevel != nullptr && aiLevel->Max == AILEVEL_RANGE) {
        aiLevel->SetSelectedSilent(static_cast<int>(stored));
    }
    SetText(difficultyText, Engine::EnumName(stored));
}

void MatchSettingsPanel::OnDayTimeChanged(int value) {
    // The cast is unchecked and relies on the selector's range. The static is set first because
    // the label takes its text from it; the other two handlers work the same way.
    DAYTIMES = static_cast<Data::DayTimes>(value);
    SetText(dayTimeText, Engine::EnumName(DAYTIMES));
    Engine::Prefs::SetInt(SETTING_DAYTIME, value);
}

void MatchSettingsPanel::OnAILevelChanged(int value) {
    AILEVEL = static_cast<Data::AILevel>(value);
    SetText(difficultyText, Engine::EnumName(AILEVEL));
    Engine::Prefs::SetInt(SETTING_AILEVEL, static_cast<int>(AILEVEL));
}

void MatchSettingsPanel::OnSideChanged(int value) {
    SIDE = static_cast<UserTeam>(value);
    SetText(sideText, Engine::EnumName(SIDE));
    Engine::Prefs::SetInt(SETTING_SIDE, value);
}

} // namespace Halvex::UI::Panels
