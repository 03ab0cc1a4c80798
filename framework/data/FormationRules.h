#pragma once

#include "framework/data/Formations.h"
#include "framework/data/TeamFormation.h"

namespace Halvex::Data {

/// The eleven positions of every formation, in slot order. Built into the code: the i-th
/// player of a side plays the i-th position of its formation.
class FormationRules {
public:
    /// The formation's slots. A value outside the table (ParametersCount, or any other number)
    /// throws std::out_of_range "Formation is not implemented: <name>".
    static const TeamFormation& GetTeamFormation(Formations formation);
    /// One formation of the table drawn uniformly from the game's random source.
    static Formations GetRandomFormation();
};

} // namespace Halvex::Data
