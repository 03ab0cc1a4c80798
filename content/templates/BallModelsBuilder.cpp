/*
 * Registers one factory per ball key, each pairing the key with a colour design; when a factory
 * runs, it builds a fresh root with the scaled, animated model beneath it.
 */
#include "content/templates/BallModelsBuilder.h"

#include "content/media/BallMedia.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string>

namespace Halvex::Content {

namespace {

using Engine::Color;

/// White with orange patches and an orange band.
const BallDesign COMET{Color{0.97f, 0.97f, 0.96f, 1}, Color{0.95f, 0.42f, 0.08f, 1},
                       Color{0.95f, 0.42f, 0.08f, 1}, 0.12f};
/// White with navy patches and a gold band.
const BallDesign REGAL{Color{0.96f, 0.96f, 0.95f, 1}, Color{0.08f, 0.12f, 0.38f, 1},
                       Color{0.86f, 0.68f, 0.2f, 1}, 0.08f};

Engine::Object& BuildModel(const std::string& name, const BallDesign& design) {
    Engine::Object& root = Engine::Object::Create(name);
    Engine::Object& model = BuildBallModel(design, &root);
    // The ratio takes a model of BALL_RADIUS to the match ball's radius; the scale sits on the
    // model, not on the root.
    model.GetTransform().SetLocalScale(Engine::Vector3(MATCH_BALL_RADIUS / BALL_RADIUS));
    model.AddComponent<Engine::Animator>(
        Engine::ResourceStore::Get<Engine::AnimatorController>(BALL_DRIBBLE_CONTROLLER));
    return root;
}

} // namespace

void RegisterBallModelTemplates() {
    // Paired with BALL_MODEL_TEMPLATES by index: keep the same order and at least as many designs
    // as keys, or the loop reads past this array.
    const BallDesign* designs[] = {&CLASSIC_BALL, &COMET, &REGAL};
    for (std::size_t i = 0; i < BALL_MODEL_TEMPLATES.size(); ++i) {
        const std::string key = BALL_MODEL_TEMPLATES[i];
        const BallDesign design = *designs[i];
        // Key and design are captured by copy because the factory outlives the loop's locals.
        // "Balls/Comet" gives a root named "CometBall".
        Engine::ObjectTemplates::Register(key, [key, design]() -> Engine::Object& {
            return BuildModel(key.substr(key.find('/') + 1) + "Ball", design);
        });
    }
}

} // namespace Halvex::Content
