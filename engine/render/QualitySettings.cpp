#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

std::vector<QualityLevel> QualitySettings::DefaultLevels() {
    // Each step buys a visible improvement with a measurable cost on a software rasteriser:
    // first the resolution, then shadows, then their size and reach, then smoothing.
    return {
        QualityLevel{"Very Low", 0.5f, 0, 0.0f, 0, 1},       QualityLevel{"Low", 0.75f, 0, 0.0f, 0, 1},
        QualityLevel{"Medium", 1.0f, 1024, 70.0f, 0, 2},     QualityLevel{"High", 1.0f, 2048, 90.0f, 2, 4},
        QualityLevel{"Very High", 1.0f, 2048, 120.0f, 4, 8}, QualityLevel{"Ultra", 1.0f, 4096, 150.0f, 8, 16},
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
