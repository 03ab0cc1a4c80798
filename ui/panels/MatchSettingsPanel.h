#pragma once
/// The match settings: time of day, the side the user plays and the computer's level, each a
/// selector whose every step is stored in the preferences and mirrored in a static that the
/// pre-match start reads. The panel wakes with the general interface, applies the stored
/// values (so the statics are set even before it is ever shown) and hides itself.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/Text.h"
#include "framework/data/AILevel.h"
#include "framework/data/DayTimes.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "ui/Selector.h"

namespace Halvex::UI::Panels {

class MatchSettingsPanel : public Engine::Component {
public:
    using UserTeam = Shared::Responses::MatchCreateRequest::UserTeam;

    static constexpr const char* SETTING_AILEVEL = "SETTING_AILEVEL";
    static constexpr const char* SETTING_DAYTIME = "SETTING_DAYTIME";
    static constexpr const char* SETTING_SIDE = "SETTING_SIDE";

    /// Defaults read when nothing is stored.
    static constexpr int DEFAULT_AILEVEL = static_cast<int>(Data::AILevel::WorldClass);
    static constexpr int DEFAULT_DAYTIME = static_cast<int>(Data::DayTimes::Afternoon);
    static constexpr int DEFAULT_SIDE = static_cast<int>(UserTeam::Home);

    /// Selector ranges: every member of each enumeration is offered.
    static constexpr int DAYTIME_RANGE = 3;
    static constexpr int SIDE_RANGE = 3;
    static constexpr int AILEVEL_RANGE = 5;

    /// Written by the panel; zero until it first wakes.
    static inline Data::DayTimes DAYTIMES = Data::DayTimes::Morning;
    static inline Data::AILevel AILEVEL = Data::AILevel::Amateur;
    static inline UserTeam SIDE = UserTeam::None;

    /// The stored AI level, as a level: an absent key reads the default, a value outside the
    /// enumeration reads Amateur (as the selector would select it).
    static Data::AILevel StoredAILevel();
    /// Stores `level` as the AI level (the menu's difficulty buttons) and mirrors it in
    /// `AILEVEL`; a panel shown afterwards shows it.
    static void StoreAILevel(Data::AILevel level);

    Engine::Ref<Engine::Gui::Text> dayTimeText;
    Engine::Ref<Engine::Gui::Text> sideText;
    Engine::Ref<Engine::Gui::Text> difficultyText;
    Engine::Ref<Selector> dayTimeSelector;
    Engine::Ref<Selector> sideSelector;
    Engine::Ref<Selector> aiLevelSelector;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void OnDayTimeChanged(int value);
    void OnAILevelChanged(int value);
    void OnSideChanged(int value);
};

} // namespace Halvex::UI::Panels
