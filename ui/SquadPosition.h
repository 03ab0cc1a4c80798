#pragma once
/// A label showing a player's position.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/Text.h"
#include "framework/data/Positions.h"

#include <string>

namespace Halvex::UI {

class SquadPosition : public Engine::Component {
public:
    Engine::Ref<Engine::Gui::Text> positionText;

    /// "ALL" for the end marker; otherwise the member names of the set bits in value order,
    /// joined by ", "; a value with no or unknown bits shows its number.
    void SetPosition(Data::Positions position);
    static std::string TextOf(Data::Positions position);
};

} // namespace Halvex::UI
