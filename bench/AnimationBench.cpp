// The cost of the animation phase for a match's worth of footballers: 22 player models (and
// the referee and two linesmen) running the shipped player controller through its locomotion
// blends, with a kick now and then. Headless, on the virtual clock. With look_at:1 every model
// looks ahead in the IK pass, as every player's head look does (the goal waits for the pose, which
// nobody here reads); with look_at:0 there is no IK pass to run. Neither samples a pose.

#include "content/media/KitMedia.h"
#include "content/media/PlayerMedia.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// Looks at a point in front of the model in every IK pass, as the head-look component does.
class LookAhead : public Engine::Component, public Engine::AnimatorIKReceiver {
public:
    void OnIKPass(Engine::Animator& animator, int) override {
        animator.SetLookAt(0.7f, GetTransform().TransformPoint(Engine::Vector3(0.5f, 1.6f, 2.0f)));
    }
};

const char* const KICKS[] = {"Pass_R", "Shoot_L", "LongBall_R", "Header_R", "Pass_L", "Tackling"};

void AnimationPhaseOfAMatch(benchmark::State& state) {
    Engine::World world;
    world.GetClock().SetTimeScale(1.5f);
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    auto controller = Engine::ResourceStore::Get<Engine::AnimatorController>("Animation/PlayerController");
    if (!controller) {
        state.SkipWithError("no player controller");
        return;
    }
    auto kit = Halvex::Content::MakeKitMaterial(Halvex::Content::KitDesc{}, "BenchKit");
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < 25; ++i) {
        Halvex::Content::PlayerBody body = Halvex::Content::BuildPlayer(
            "Player" + std::to_string(i), Halvex::Content::PlayerLook{}, kit, nullptr);
        body.root->GetTransform().SetPosition(
            Engine::Vector3(float(i % 5) * 8.0f, 0.0f, float(i / 5) * 8.0f));
        auto& animator = body.model->AddComponent<Engine::Animator>(controller);
        if (state.range(0) != 0) {
            body.model->AddComponent<LookAhead>();
        }
        animators.push_back(&animator);
    }
    world.StepFrame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < animators.size(); ++i) {
            Engine::Animator& a = *animators[i];
            const float phase = float(frame) * 0.01f + float(i);
            a.SetFloat("Horizontal", 0.3f * std::sin(phase));
            a.SetFloat("Vertical", 0.6f + 0.4f * std::cos(phase * 0.7f));
            a.SetBool("IsHoldingBall", (frame / 200 + i) % 7 == 0);
            if ((frame + int(i) * 37) % 240 == 0) {
                a.SetTrigger(KICKS[(frame / 240 + i) % 6]);
            }
        }
        world.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(animators.size()));
}
BENCHMARK(AnimationPhaseOfAMatch)->ArgName("look_at")->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
