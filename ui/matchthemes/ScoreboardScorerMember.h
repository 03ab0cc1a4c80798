#pragma once
/// One goal on the big scoreboard: the scorer's name and the minute, on a row that a pool of
/// the board hands out. A row holds its goal for the rest of the match; it shows only when the
/// board reveals it.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/Text.h"
#include "framework/database/PlayerEntry.h"
#include "framework/loaders/IStaticPoolMember.h"
#include "ui/InteractiveUIElement.h"

#include <memory>

namespace Halvex::UI::Events {

class ScoreboardScorerMember : public Engine::Component, public Loaders::IStaticPoolMember<Database::PlayerEntry> {
public:
    /// The row's animated element.
    Engine::Ref<InteractiveUIElement> TargetElement;
    Engine::Ref<Engine::Gui::Text> scorerNameText;
    Engine::Ref<Engine::Gui::Text> minuteText;

    /// The row holds a goal of this match.
    bool IsActive() const override { return isActive_; }
    void SetIsActive(bool active) { isActive_ = active; }
    std::shared_ptr<Database::PlayerEntry> Member() const override { return member_; }

    void MarkAsActive() override;
    void MarkAsDeactive() override;
    /// Stores the scorer; completes at once.
    Engine::Task<> SetMember(std::shared_ptr<Database::PlayerEntry> player) override;
    /// The minute as "23'" and the scorer's name.
    void SetMinute(int minute);

private:
    bool isActive_ = false;
    std::shared_ptr<Database::PlayerEntry> member_;
};

} // namespace Halvex::UI::Events
