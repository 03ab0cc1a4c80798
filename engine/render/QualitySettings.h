#pragma once
/// Quality levels: six, from "Very Low" (0) to "Ultra" (5), default "Medium" (2). A level
/// sets real drawing settings: the resolution the 3D view is drawn at, the main light's shadow
/// map (off, or its size, reach and edge filtering), multisample anti-aliasing and anisotropic
/// texture filtering.

#include <string>
#include <vector>

namespace Engine {

struct QualityLevel {
    std::string name;
    /// The 3D view is drawn at this fraction of the screen's size and scaled up (0.25..2).
    float renderScale = 1.0f;
    /// Shadow map size in pixels; 0 turns the main light's shadows off.
    int shadowResolution = 0;
    /// Distance from the camera that shadows reach, world units.
    float shadowDistance = 80.0f;
    /// Soft (filtered) edges for lights that ask for them; otherwise every shadow is hard.
    bool softShadows = false;
    /// Samples per pixel of the 3D view: 0 (off), 2, 4 or 8.
    int antiAliasing = 0;
    /// Maximum anisotropic filtering of mipmapped textures (1: off).
    int anisotropy = 1;
};

class QualitySettings {
public:
    static constexpr int DEFAULT_LEVEL = 2;

    /// The six built-in levels.
    QualitySettings();

    int Count() const { return static_cast<int>(levels_.size()); }
    /// The name of level `index`; empty outside 0..Count()−1.
    std::string Name(int index) const;
    int Current() const { return current_; }
    /// Changes the level. An index outside 0..Count()−1 is refused with a warning, and the
    /// level stays. Returns whether the level is `index` now.
    bool Set(int index);
    const QualityLevel& Level(int index) const;
    const QualityLevel& CurrentLevel() const { return levels_[static_cast<size_t>(current_)]; }
    /// Grows with every change of level.
    unsigned Version() const { return version_; }

    static std::vector<QualityLevel> DefaultLevels();

private:
    std::vector<QualityLevel> levels_;
    int current_ = DEFAULT_LEVEL;
    unsigned version_ = 0;
};

} // namespace Engine
