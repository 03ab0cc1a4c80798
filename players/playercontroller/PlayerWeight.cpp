/*
 * Turns a build value into local bone scales through a tunable curve, and applies the last
 * accepted value again when updateIt is raised.
 */
#include "players/playercontroller/PlayerWeight.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Halvex::MatchEngine::Players::PlayerController {

void PlayerWeight::SetWeight(float w) {
    const float a = weightEffectCurve.Evaluate(w) * weightEffect;
    if (!Engine::IsFinite(w) || !Engine::IsFinite(a)) {
        Engine::Log::Warning("[PlayerWeight] {0} ignores the build value {1}", GetObject().Name(), w);
        return;
    }
    // Stored after the finite checks, so a rejected value is not applied again later.
    target_ = w;
    Engine::Log::Info("{0}", a);
    for (const BoneWeight& b : boneWeights) {
        if (Engine::Object* bone = b.bone.Get()) {
            // Starts from defaultScale, so repeated calls do not add up: default 1, axis 0.5,
            // scaleMod 1 and a 0.2 give 1.1.
            bone->GetTransform().SetLocalScale(b.defaultScale + b.scaleAxisByWeight * (b.scaleMod * a));
        }
    }
}

void PlayerWeight::OnUpdate() {
    if (updateIt) {
        updateIt = false;
        SetWeight(target_);
    }
}

} // namespace Halvex::MatchEngine::Players::PlayerController
