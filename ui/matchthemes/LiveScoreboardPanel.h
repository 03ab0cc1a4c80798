#pragma once
/// The small board shown during play: names, score and clock, with a bar of each team's two
/// kit colours. The kick-off counter shows it; the final whistle's screens hide it.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/gui/Image.h"
#include "framework/events/UIEvents.h"
#include "ui/ScoreboardPanel.h"

namespace Halvex::UI::MatchThemes {

class LiveScoreboardPanel : public ScoreboardPanel {
public:
    Engine::Ref<Engine::Gui::Image> homeTeamColors;
    Engine::Ref<Engine::Gui::Image> awayTeamColors;

protected:
    void OnEnable() override;
    void OnDisable() override;

    void ShowScoreboard(const Events::ShowScoreboardEvent* e);
    void MatchKitsUpdate(const Events::MatchKitsEvent* e);

private:
    Engine::Task<> ApplyKits(std::shared_ptr<const Database::KitEntry> home, std::shared_ptr<const Database::KitEntry> away);
};

} // namespace Halvex::UI::MatchThemes
