#pragma once
/// A colour gradient evaluated at one number in [0, 1]: colour keys and alpha keys, each
/// list sorted by time and interpolated on its own.

#include "engine/core/MathTypes.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Engine {

struct GradientColorKey {
    /// Only r, g and b are used; alpha comes from the alpha keys.
    Color color;
    /// Position in [0, 1].
    float time = 0.0f;

    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    /// Position in [0, 1].
    float time = 0.0f;

    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode {
    /// Linear blend between neighbouring keys.
    Blend,
    /// Steps: each key's value holds from its time up to the next key.
    Fixed,
};

class Gradient {
public:
    static constexpr std::size_t MAX_KEYS = 8;

    /// Opaque white everywhere.
    Gradient() = default;
    /// Keys in any order, sorted here. More than MAX_KEYS of either kind, or a time outside
    /// [0, 1], throws std::invalid_argument. An empty list reads white (colour) or 1 (alpha).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    /// The colour at `t`, clamped to [0, 1]; before the first key its value, after the last
    /// key its value. A NaN `t` reads as 0.
    Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
    GradientMode Mode() const { return mode_; }

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

/// JSON form: {"mode": "Blend" | "Fixed" (optional, default Blend),
///             "colorKeys": [{"time": 0, "color": [r, g, b]}, ...],
///             "alphaKeys": [{"time": 0, "alpha": 1}, ...] (optional)}.
/// Bad data throws std::runtime_error naming the field and what was expected.
void from_json(const nlohmann::json& json, Gradient& gradient);
void to_json(nlohmann::json& json, const Gradient& gradient);

} // namespace Engine
