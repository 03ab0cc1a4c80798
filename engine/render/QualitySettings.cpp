#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

std::vector<QualityLevel> QualitySettings::DefaultLevels() {
    // Each step buys a visible improvement at a cost that shows on a software rasteriser:
    // first the resolution, then hard shadows, then their size, reach and soft edges, then
    // smoothing and anisotropic filtering (the dearest of all there). A shadow map's cost there
    // goes with how finely it covers the ground (the stands' rows fill it texel by texel), so
    // each level's map is at least as fine as the one below while it reaches further: a longer
    // reach from a map of the same size would be coarser, and cheaper than the level below.
    return {
        {.name = "Very Low", .renderScale = 0.5f},
        {.name = "Low", .renderScale = 0.75f},
        {.name = "Medium", .renderScale = 1.0f, .shadowResolution = 1024, .shadowDistance = 70.0f},
        {.name = "High",
         .renderScale = 1.0f,
         .shadowResolution = 2048,
         .shadowDistance = 90.0f,
         .softShadows = true,
         .antiAliasing = 2,
         .anisotropy = 2},
        {.name = "Very High",
         .renderScale = 1.0f,
         .shadowResolution = 3072,
         .shadowDistance = 120.0f,
         .softShadows = true,
         .antiAliasing = 4,
         .anisotropy = 4},
        {.name = "Ultra",
         .renderScale = 1.0f,
         .shadowResolution = 4096,
         .shadowDistance = 150.0f,
         .softShadows = true,
         .antiAliasing = 8,
         .anisotropy = 8},
    };
}

QualitySettings::QualitySettings() : levels_(DefaultLevels()) {}

std::string QualitySettings::Name(int index) const {
    if (index < 0 || index >= Count()) {
        return std::string();
    }
    return levels_[static_cast<size_t>(index)].name;
}

bool QualitySettings::Set(int index) {
    if (index < 0 || index >= Count()) {
        Log::Warning("[Quality] There is no quality level {0} (0..{1}): the level stays {2}", index,
                     Count() - 1, current_);
        return false;
    }
    if (index != current_) {
        current_ = index;
        ++version_;
    }
    return true;
}

const QualityLevel& QualitySettings::Level(int index) const {
    return levels_[static_cast<size_t>(Clamp(index, 0, Count() - 1))];
}

} // namespace Engine
