/*
 * Writes a set of position flags as names on a label, or as a number when the names cannot cover
 * the whole value.
 */
#include "ui/SquadPosition.h"

#include <cstdint>

namespace Halvex::UI {

std::string SquadPosition::TextOf(Data::Positions position) {
    const auto value = static_cast<std::uint32_t>(position);
    if (position == Data::Positions::ParametersCount) {
        return "ALL";
    }
    std::uint32_t known = 0;
    std::string text;
    for (const auto& [member, name] : Engine::EnumInfo<Data::Positions>::MEMBERS) {
        const auto bit = static_cast<std::uint32_t>(member);
        if (member == Data::Positions::ParametersCount) {
            continue;
        }
        // Collected for unset members too, as the test after the loop needs every named bit. If
        // the names covered only 1 and 2, a value of 5 would leave 4 over and read "5".
        known |= bit;
        if ((value & bit) != 0) {
            if (!text.empty()) {
                text += ", ";
            }
            text += name;
        }
    }
    if (value == 0 || (value & ~known) != 0) {
        return std::to_string(value);
    }
    return text;
}

void SquadPosition::SetPosition(Data::Positions position) {
    if (Engine::Gui::Text* text = positionText.Get()) {
        text->SetText(TextOf(position));
    }
}

} // namespace Halvex::UI
