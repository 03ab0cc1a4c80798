#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/core/MathTypes.h"
#include "engine/core/TypeName.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

#include <string>
#include <vector>

namespace Halvex::Graphics {

/// A colour table indexed by the value of an enumeration of the database's player looks
/// ("Singletons/<T>"): `colors[value]`.
template <class E, class T> class AbstractColorList : public Scriptables::SerializedSingletonScriptable<T> {
public:
    std::vector<Engine::Color> colors;

    /// The colour of `value`. The value comes from the database and the table from data, so a
    /// value the table has no colour for (beyond its end, or negative) reads the first colour,
    /// with a warning once per table; an empty table reads white.
    Engine::Color GetColor(E value) const {
        const int index = static_cast<int>(value);
        if (index >= 0 && index < static_cast<int>(colors.size())) {
            return colors[static_cast<std::size_t>(index)];
        }
        Engine::Log::WarningOnce("ColorList." + this->ObjectName(),
                                 "[" + this->ObjectName() + "] No colour for value " + std::to_string(index) +
                                     " of " + std::to_string(colors.size()) + ": the first colour is used");
        return colors.empty() ? Engine::Color{1, 1, 1, 1} : colors.front();
    }

    void Describe(Engine::AssetFields& f) override { f.Field("colors", colors); }
};

} // namespace Halvex::Graphics
