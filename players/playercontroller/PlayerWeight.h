#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"

#include <vector>

namespace Engine {
class Object;
}

namespace Halvex::MatchEngine::Players::PlayerController {

/// Scales bones by the player's build. The animation never writes scales, so these stay.
class PlayerWeight : public Engine::Component {
public:
    struct BoneWeight {
        Engine::Ref<Engine::Object> bone;
        Engine::Vector3 defaultScale{1.0f};
        /// How much each axis grows per unit of weight effect.
        Engine::Vector3 scaleAxisByWeight{0.0f};
        float scaleMod = 1.0f;
    };

    /// The effect of a build value (height in cm minus 100).
    Engine::KeyframeCurve weightEffectCurve;
    float weightEffect = 1.0f;
    std::vector<BoneWeight> boneWeights;
    /// Set to re-apply `target` on the next frame (live tuning).
    bool updateIt = false;

    /// Each bone's local scale = default + axis × scaleMod × curve(w) × weightEffect.
    /// A non-finite `w` changes nothing.
    void SetWeight(float w);
    float Target() const { return target_; }

protected:
    void OnUpdate() override;

private:
    float target_ = 0.0f;
};

} // namespace Halvex::MatchEngine::Players::PlayerController
