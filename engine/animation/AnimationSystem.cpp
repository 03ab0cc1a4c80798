#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace Engine::Detail {

namespace {

std::unordered_map<const World*, AnimationSystem*>& Registry() {
    static std::unordered_map<const World*, AnimationSystem*> registry;
    return registry;
}

} // namespace

AnimationSystem::~AnimationSystem() {
    auto it = Registry().find(&world_);
    if (it != Registry().end() && it->second == this) {
        Registry().erase(it);
    }
}

AnimationSystem& AnimationSystem::For(World& world) {
    if (AnimationSystem* found = Find(world)) {
        return *found;
    }
    // The stage hook owns the system, so it goes when the world drops its hooks, after every
    // object (and so every animator) has left.
    auto system = std::make_shared<AnimationSystem>(world);
    Registry()[&world] = system.get();
    world.AddStageHook(World::Stage::Animation, [system] { system->Step(); });
    return *system;
}

AnimationSystem* AnimationSystem::Find(const World& world) {
    auto it = Registry().find(&world);
    return it != Registry().end() ? it->second : nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.IsAlive(); });
    // Creation order, not the order of the create hooks (a batch runs those in hierarchy order).
    const auto at = std::upper_bound(
        animators_.begin(), animators_.end(), animator.CreationId(),
        [](std::uint64_t id, const Ref<Animator>& a) { return id < a.GetUnchecked()->CreationId(); });
    animators_.insert(at, Ref<Animator>(&animator));
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase_if(animators_, [&animator](const Ref<Animator>& a) {
        return !a.IsAlive() || a.GetUnchecked() == &animator;
    });
}

void AnimationSystem::Step() {
    // A copy: events and IK hooks may create and destroy animators. Kept between frames so
    // that a frame allocates nothing; a nested step (an event stepping the world) has its own.
    std::vector<Ref<Animator>> nested;
    std::vector<Ref<Animator>>& animators = stepping_ ? nested : stepScratch_;
    struct Stepping {
        bool& flag;
        bool outermost = !flag;
        Stepping(bool& f) : flag(f) { flag = true; }
        ~Stepping() { flag = !outermost; }
    } stepping(stepping_);
    animators.assign(animators_.begin(), animators_.end());
    for (const Ref<Animator>& ref : animators) {
        Animator* animator = ref.Get();
        if (animator != nullptr && animator->IsEnabledInTree()) {
            animator->StepFrame(world_.GetClock());
        }
    }
    animators.clear();
    // Only a released handle can leave a gone animator in the list.
    if (Engine::Detail::HandleTable::ReleaseCount() != sweptAt_) {
        std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.IsAlive(); });
        sweptAt_ = Engine::Detail::HandleTable::ReleaseCount();
    }
}

} // namespace Engine::Detail
