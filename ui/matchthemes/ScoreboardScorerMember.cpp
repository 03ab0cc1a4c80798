/*
 * Holds one scorer row, showing or hiding it through its target element and writing its texts;
 * SetMember must finish before SetMinute, which writes the name as well as the minute.
 */
#include "ui/matchthemes/ScoreboardScorerMember.h"

#include "engine/core/Format.h"

namespace Halvex::UI::Events {

void ScoreboardScorerMember::MarkAsActive() {
    if (InteractiveUIElement* element = TargetElement.Get()) {
        element->Appear();
    }
}

void ScoreboardScorerMember::MarkAsDeactive() {
    if (InteractiveUIElement* element = TargetElement.Get()) {
        element->Disappear();
    }
}

Engine::Task<> ScoreboardScorerMember::SetMember(std::shared_ptr<Database::PlayerEntry> player) {
    member_ = std::move(player);
    co_return;
}

void ScoreboardScorerMember::SetMinute(int minute) {
    if (Engine::Gui::Text* text = minuteText.Get()) {
        text->SetText(Engine::Format("{0}'", minute));
    }
    if (Engine::Gui::Text* text = scorerNameText.Get()) {
        // Without a member the name is cleared, so a reused row does not keep its previous scorer.
        text->SetText(member_ ? member_->Name : std::string());
    }
}

} // namespace Halvex::UI::Events
