#pragma once
/// A row of the pre-match squad (a pool member): position, name and rating, the rating's
/// outlines coloured and sized by the rating.

#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "framework/loaders/IStaticPoolMember.h"
#include "ui/matchthemes/teampresentation/TeamSquadMember.h"

#include <memory>
#include <vector>

namespace Engine::Gui {
class Outline;
class Text;
} // namespace Engine::Gui
namespace Halvex::UI {
class SquadPosition;
}

namespace Halvex::UI::MatchThemes::TeamPresentation {

class TeamPresentationSquadPlayer : public Engine::Component, public Loaders::IStaticPoolMember<TeamSquadMember> {
public:
    Engine::Ref<SquadPosition> squadPosition;
    Engine::Ref<Engine::Gui::Text> nameText;
    Engine::Ref<Engine::Gui::Text> overallText;
    std::vector<Engine::Ref<Engine::Gui::Outline>> overallOutlines;
    Engine::Gradient overallColorGradient;
    Engine::KeyframeCurve overallOutlineCurve = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    float overallOutlineSize = 2.0f;

    bool IsActive() const override;
    void MarkAsActive() override;
    void MarkAsDeactive() override;
    /// Shows `member`: rating, name, the base position of its position, and the rating's
    /// outlines in the gradient's colour at rating / 100, offset by (s, −s) with s = the curve
    /// at rating / 100 × overallOutlineSize. The rating's figures take that colour too: white
    /// figures inside a thin coloured edge read as a smudge on a small table row, figures in
    /// the colour (thickened by their outline) read at a glance. A null member only forgets
    /// the shown one.
    Engine::Task<> SetMember(std::shared_ptr<TeamSquadMember> member) override;
    std::shared_ptr<TeamSquadMember> Member() const override { return member_; }

private:
    std::shared_ptr<TeamSquadMember> member_;
};

} // namespace Halvex::UI::MatchThemes::TeamPresentation
