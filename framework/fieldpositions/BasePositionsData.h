#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/TypeName.h"
#include "framework/data/Positions.h"
#include "framework/fieldpositions/FieldPosition.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Halvex::MatchEngine::FieldPositions {

/// A table of pitch spots by position, loaded from "Singletons/<T>". The rows are indexed by
/// position on the first lookup; the index is kept for the life of the asset, so a change of
/// `FieldPositions` after that is not seen.
template <class T> class BasePositionsData : public Scriptables::SerializedSingletonScriptable<T> {
public:
    /// An authoring flag; nothing reads it while the game runs.
    bool FixedLength = true;
    /// The rows; a new asset holds seventeen at placements 0.
    std::vector<FieldPosition> FieldPositions;

    BasePositionsData() {
        using enum Data::Positions;
        for (Data::Positions position :
             {GK, CB, CB_R, CB_L, LB, RB, CM, CM_R, CM_L, RMF, LMF, AMF, AMF_R, AMF_L, ST, ST_R, ST_L}) {
            FieldPositions.emplace_back(position);
        }
    }

    /// The row of `position`, owned by this asset. The first call builds the index: a position
    /// with two rows throws std::logic_error and leaves no index, so the next call tries again.
    /// A position without a row throws std::out_of_range. Both are authoring errors.
    virtual const FieldPosition& GetPosition(Data::Positions position) const {
        if (!indexed_) {
            std::map<Data::Positions, FieldPosition> index;
            for (const FieldPosition& row : FieldPositions) {
                if (!index.emplace(row.Position, row).second) {
                    throw std::logic_error(Engine::Format("{0}: position {1} has more than one row",
                                                          Engine::ShortTypeName<T>(),
                                                          Engine::FlagsToString(row.Position)));
                }
            }
            indexed_ = std::move(index);
        }
        const auto found = indexed_->find(position);
        if (found == indexed_->end()) {
            throw std::out_of_range(Engine::Format("{0}: no row for position {1}", Engine::ShortTypeName<T>(),
                                                   Engine::FlagsToString(position)));
        }
        return found->second;
    }

    void Describe(Engine::AssetFields& f) override {
        f.Field("FixedLength", FixedLength);
        f.Field("FieldPositions", FieldPositions);
    }

private:
    /// The index by position ("Indexed"); not part of the asset's data.
    mutable std::optional<std::map<Data::Positions, FieldPosition>> indexed_;
};

} // namespace Halvex::MatchEngine::FieldPositions
