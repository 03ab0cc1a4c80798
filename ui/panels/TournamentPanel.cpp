/*
 * Draws an eight-team knockout bracket from the event's data and offers the next match or the way
 * back to the menu. The event handler keeps the data, shows the panel and calls `Refresh`, which
 * fills the slots round by round, each later slot with the winner of an earlier match. `FillSlot`
 * writes name and colour, `SetTeamLogo` the logo. Both read `_data` without a null check, so they
 * may run only after `Refresh` has found it set.
 */
#include "ui/panels/TournamentPanel.h"

#include "framework/events/EventManager.h"
#include "match/tournament/TournamentManager.h"
#include "ui/graphics/TeamLogoMaterial.h"
#include "ui/tournament/TournamentData.h"

namespace Halvex::UI::Panels {

using Tournament::TournamentStage;

void TournamentPanel::OnEventCalled(const Events::TournamentPanelEvent* e) {
    if (e == nullptr) {
        Disappear();
        return;
    }
    _data = e->Data;
    Appear();
    Refresh();
}

void TournamentPanel::Refresh() {
    const Tournament::TournamentData* data = _data.get();
    if (data == nullptr) {
        return;
    }
    // A side lost when its match has a result naming the other side.
    auto lostAsA = [](int result) { return result == 1; };
    // Result 0 marks side B as beaten and 1 marks side A; any other value marks neither.
    auto lostAsB = [](int result) { return result == 0; };

    for (int m = 0; m < 4; ++m) {
        const size_t i = static_cast<size_t>(m);
        const int result = data->r1Results[i];
        FillSlot(r1NameA[i], r1LogoA[i], data->GetR1MatchTeamA(m), lostAsA(result));
        FillSlot(r1NameB[i], r1LogoB[i], data->GetR1MatchTeamB(m), lostAsB(result));
    }
    // The winners of first-round matches 0 and 1 meet in semi-final 0, those of matches 2 and 3 in
    // semi-final 1.
    FillSlot(semi0NameA, semi0LogoA, data->GetR1Winner(0), lostAsA(data->semiResults[0]));
    FillSlot(semi0NameB, semi0LogoB, data->GetR1Winner(1), lostAsB(data->semiResults[0]));
    FillSlot(semi1NameA, semi1LogoA, data->GetR1Winner(2), lostAsA(data->semiResults[1]));
    FillSlot(semi1NameB, semi1LogoB, data->GetR1Winner(3), lostAsB(data->semiResults[1]));
    FillSlot(finalNameA, finalLogoA, data->GetSemi0Winner(), lostAsA(data->finalResult));
    FillSlot(finalNameB, finalLogoB, data->GetSemi1Winner(), lostAsB(data->finalResult));

    const Team champion = data->GetTournamentWinner();
    if (Engine::Object* panel = winnerPanel.Get()) {
        panel->SetActive(champion != nullptr);
    }
    if (champion != nullptr) {
        if (Engine::Gui::Text* text = winnerText.Get()) {
            // `ChampionText` tries its marks out on this same label, so its result has to be set
            // afterwards.
            text->SetText(ChampionText(*text, champion->TeamName));
        }
        SetTeamLogo(winnerLogo, champion);
    }

    if (Engine::Object* play = playButton.Get()) {
        // Both conditions must hold: a final result of -2 hides the button just as the Complete
        // stage does.
        play->SetActive(data->finalResult != -2 && data->stage != TournamentStage::Complete);
    }
    if (Engine::Object* back = backToMenuButton.Get()) {
        back->SetActive(true);
    }
}

void TournamentPanel::FillSlot(const TextRef& label, const ImageRef& image, const Team& team, bool lost) const {
    if (Engine::Gui::Text* text = label.Get()) {
        text->SetText(team != nullptr ? team->TeamName : UNKNOWN_SLOT_TEXT);
        // The index is checked against 0 to 7 before the array is read; outside that range no slot
        // is coloured as the user's.
        const bool user = team != nullptr && _data->playerSlotIndex >= 0 && _data->playerSlotIndex < 8 &&
                          _data->slots[static_cast<size_t>(_data->playerSlotIndex)] == team;
        // Being beaten outranks being the user's team, so a user side that lost gets
        // `eliminatedColor`. An empty slot gets `nameColor`.
        text->SetColor(team != nullptr && lost ? eliminatedColor : user ? userTeamColor : nameColor);
    }
    // An empty or filler slot keeps whatever its image showed.
    if (team != nullptr && !_data->IsFakeTeam(team)) {
        SetTeamLogo(image, team);
    }
}

void TournamentPanel::SetTeamLogo(const ImageRef& image, const Team& team) const {
    Engine::Gui::Image* target = image.Get();
    // Filler teams are tested here as well because the champion's logo comes straight from
    // `Refresh`, past the test in `FillSlot`.
    if (target == nullptr || team == nullptr || team->TeamLogo == nullptr || _data->IsFakeTeam(team)) {
        return;
    }
    Graphics::TeamLogoMaterial* logos = Graphics::TeamLogoMaterial::Current();
    if (logos == nullptr) {
        return;
    }
    // The image holds the new material; the one it replaces goes with it. The image is drawn
    // untinted from now on (a slot starts clear until it has a logo).
    target->SetMaterial(logos->GetColoredMaterial(*team->TeamLogo));
    target->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

std::string TournamentPanel::ChampionText(Engine::Gui::Text& text, const std::string& name) const {
    for (const std::string* mark : {&trophyText, &trophyFallbackText}) {
        if (mark->empty()) {
            continue;
        }
        text.SetText(*mark);
        // No missing characters means the label can draw the mark: mark * and name Lions give "*
        // Lions *". Otherwise the fallback mark is tried, and after that the bare name is used.
        if (text.MissingCharacterCount() == 0) {
            return *mark + " " + name + " " + *mark;
        }
    }
    return name;
}

void TournamentPanel::OnPlayClicked() {
    if (MatchEngine::TournamentManager* manager = MatchEngine::TournamentManager::Current()) {
        manager->PlayNextMatch();
    }
}

void TournamentPanel::OnBackToMenuClicked() {
    // The panel closes first; the event then makes `MainMenuPanel` appear and set up focus and
    // input for itself.
    Disappear();
    Halvex::Events::EventManager::Trigger(Events::MainMenuEvent{});
}

} // namespace Halvex::UI::Panels
