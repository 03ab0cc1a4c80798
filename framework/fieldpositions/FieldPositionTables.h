#pragma once
/// The five position tables. Each is its own singleton asset type, so each loads from its own
/// "Singletons/<TypeName>".

#include "framework/fieldpositions/BasePositionsData.h"
#include "framework/fieldpositions/IFieldPositioning.h"

namespace Halvex::MatchEngine::FieldPositions {

/// The formal shape of a formation: the tactics' base spots, and the depth order of players
/// at kick-off.
class FormalPositioning : public BasePositionsData<FormalPositioning> {};

/// Kick-off spots of the side that does not kick off; assigned by depth, not by name.
class KickOffPositioning : public BasePositionsData<KickOffPositioning> {};

/// Kick-off spots of the side that kicks off; assigned by depth, not by name.
class KickOffPositioning_Starter : public BasePositionsData<KickOffPositioning_Starter> {};

/// The set-up of the side taking a corner: every row is a spot; the first GK row is the keeper's.
class AttackerCornerPositioning : public BasePositionsData<AttackerCornerPositioning>,
                                  public IFieldPositioning {
public:
    const std::vector<FieldPosition>& GetFieldPositions() const override { return FieldPositions; }
    const FieldPosition& GetPosition(Data::Positions position) const override {
        return BasePositionsData::GetPosition(position);
    }
};

/// The set-up of the side defending a corner: every row is a spot; the first GK row is the keeper's.
class DefenderCornerPositioning : public BasePositionsData<DefenderCornerPositioning>,
                                  public IFieldPositioning {
public:
    const std::vector<FieldPosition>& GetFieldPositions() const override { return FieldPositions; }
    const FieldPosition& GetPosition(Data::Positions position) const override {
        return BasePositionsData::GetPosition(position);
    }
};

} // namespace Halvex::MatchEngine::FieldPositions
