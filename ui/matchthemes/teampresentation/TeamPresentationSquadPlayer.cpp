/*
 * Shows one squad member on a pooled row and lets the rating drive the colour and the outline
 * width. The row keeps no active flag of its own: the pool's marks switch the scene object, and
 * IsActive reads it back. SetMember never suspends, and it doesn't change whether the row is
 * shown.
 */
#include "ui/matchthemes/teampresentation/TeamPresentationSquadPlayer.h"

#include "engine/core/Object.h"
#include "engine/gui/Outline.h"
#include "engine/gui/Text.h"
#include "framework/data/PositionRules.h"
#include "framework/database/PlayerEntry.h"
#include "ui/SquadPosition.h"

#include <string>

namespace Halvex::UI::MatchThemes::TeamPresentation {

bool TeamPresentationSquadPlayer::IsActive() const {
    return GetObject().IsActive();
}

void TeamPresentationSquadPlayer::MarkAsActive() {
    GetObject().SetActive(true);
}

void TeamPresentationSquadPlayer::MarkAsDeactive() {
    GetObject().SetActive(false);
}

Engine::Task<> TeamPresentationSquadPlayer::SetMember(std::shared_ptr<TeamSquadMember> member) {
    // Stored before the check, so a null member clears the old one while the texts stay as they
    // were.
    member_ = std::move(member);
    if (member_ == nullptr || member_->player == nullptr) {
        co_return;
    }
    const int overall = member_->player->Overall();
    if (Engine::Gui::Text* text = overallText.Get()) {
        text->SetText(std::to_string(overall));
    }
    if (Engine::Gui::Text* text = nameText.Get()) {
        text->SetText(member_->player->Name);
    }
    if (SquadPosition* position = squadPosition.Get()) {
        position->SetPosition(Data::PositionRules::GetBasePosition(member_->position));
    }
    const float r = static_cast<float>(overall) / 100.0f;
    const Engine::Color color = overallColorGradient.Evaluate(r);
    // With the default curve and size, a rating of 80 gives r = 0.8 and s = 1.6, so the outline is
    // offset by (1.6, −1.6).
    const float s = overallOutlineCurve.Evaluate(r) * overallOutlineSize;
    if (Engine::Gui::Text* text = overallText.Get()) {
        text->SetColor(color);
    }
    for (const Engine::Ref<Engine::Gui::Outline>& outline : overallOutlines) {
        if (Engine::Gui::Outline* o = outline.Get()) {
            o->SetEffectColor(color);
            o->SetEffectDistance(Engine::Vector2(s, -s));
        }
    }
}

} // namespace Halvex::UI::MatchThemes::TeamPresentation
