#pragma once
/// The animation phase of a world: made on first use by the first animator, it steps every
/// active and enabled animator in creation order in phase 5 of each frame, and goes away with
/// the world. Internal to the module.

#include "engine/core/Handle.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Animator;
class World;

namespace Detail {

class AnimationSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// The system of `world`, made (and hooked into the frame) on first use.
    static AnimationSystem& For(World& world);
    static AnimationSystem* Find(const World& world);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    /// Phase 5.
    void Step();
    int AnimatorCount() const { return static_cast<int>(animators_.size()); }

private:
    World& world_;
    std::vector<Ref<Animator>> animators_; // by creation id
    std::vector<Ref<Animator>> stepScratch_;
    bool stepping_ = false;
    /// HandleTable::ReleaseCount when the list was last swept of gone animators.
    std::uint64_t sweptAt_ = ~std::uint64_t{0};
};

} // namespace Detail

} // namespace Engine
