#pragma once
/// The state machine of one animator layer, and the parameter values it reads. Internal to the
/// animator: Animator.h is the interface.

#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Math.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine::Detail {

class AnimatorParameterValues {
public:
    void Reset(const AnimatorController& controller);
    float Float(int index) const { return values_[static_cast<std::size_t>(index)].f; }
    int Int(int index) const { return values_[static_cast<std::size_t>(index)].i; }
    bool Bool(int index) const { return values_[static_cast<std::size_t>(index)].b; }
    void SetFloat(int index, float v) {
        Value& value = values_[static_cast<std::size_t>(index)];
        Touch(value, std::bit_cast<std::uint32_t>(value.f) != std::bit_cast<std::uint32_t>(v));
        value.f = v;
    }
    void SetInt(int index, int v) {
        Value& value = values_[static_cast<std::size_t>(index)];
        Touch(value, value.i != v);
        value.i = v;
    }
    void SetBool(int index, bool v) {
        Value& value = values_[static_cast<std::size_t>(index)];
        Touch(value, value.b != v);
        value.b = v;
    }
    /// Takes the value of parameter `index` from `other` (of the same controller).
    void CopyValue(int index, const AnimatorParameterValues& other) {
        const auto i = static_cast<std::size_t>(index);
        values_[i].f = other.values_[i].f;
        values_[i].i = other.values_[i].i;
        values_[i].b = other.values_[i].b;
    }
    /// Grows whenever a parameter that some transition's condition reads changes value (and at
    /// Reset): while it stands still, every condition gives what it gave.
    std::uint64_t ConditionVersion() const { return conditionVersion_; }
    bool IsTrigger(int index) const {
        return values_[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger;
    }
    /// Every layer tests its transitions' conditions every frame, so this is inline and reads
    /// the parameter's type from its value, not from the controller.
    bool Holds(const AnimatorCondition& c) const {
        const Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
        switch (c.mode) {
        case AnimatorConditionMode::If:
            return v.b;
        case AnimatorConditionMode::IfNot:
            return !v.b;
        case AnimatorConditionMode::Greater:
            return Number(v) > c.threshold;
        case AnimatorConditionMode::Less:
            return Number(v) < c.threshold;
        case AnimatorConditionMode::Equals:
            return v.i == RoundToIntHalfEven(c.threshold);
        case AnimatorConditionMode::NotEqual:
            return v.i != RoundToIntHalfEven(c.threshold);
        }
        return false;
    }

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        /// A transition's condition reads it.
        bool inCondition = false;
        AnimatorParameterType type = AnimatorParameterType::Float;
    };
    static float Number(const Value& v) { return v.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f; }
    void Touch(const Value& value, bool changed) {
        if (changed && value.inCondition) {
            ++conditionVersion_;
        }
    }
    std::vector<Value> values_;
    std::uint64_t conditionVersion_ = 0;
};

/// A crossing of clip time in this frame's advance, for the events.
struct EventWindow {
    const AnimationClip* clip = nullptr;
    double from = 0.0;
    double to = 0.0;
    bool fromIncluded = false;
};

/// Property channels of a clip's tracks, in track order (-1: not bound).
using ChannelLookup = std::function<const std::vector<int>&(const AnimationClip&)>;

class AnimatorLayerPlayer {
public:
    struct Output {
        bool hasBones = false;
        BonePose bones;
        PropertyValues properties;
    };

    void Reset(const AnimatorController& controller, int layerIndex);

    /// The first transition whose conditions (and exit time) hold: "any state" ones first,
    /// then, unless a cross-fade runs, the current state's own; null for none.
    const AnimatorTransitionDef* ChooseTransition(const AnimatorParameterValues& parameters) const;
    /// Starts `t` (from ChooseTransition), consuming the triggers it tests. During a cross-fade
    /// the last bones sampled (SampleBones) become the fading source.
    void Start(const AnimatorTransitionDef& t, AnimatorParameterValues& parameters);
    /// Moves the states on by `seconds` (already scaled by the animator's speed) and records the
    /// crossings in `windows`; a cross-fade that reaches its end completes.
    void Advance(float seconds, const AnimatorParameterValues& parameters, std::vector<EventWindow>& windows);
    /// The layer's property values for now (`Output::properties`).
    const Output& SampleProperties(const AnimatorParameterValues& parameters, const ChannelLookup& channels,
                                   const std::vector<float>& rest);
    /// The layer's pose for now (`Output::bones`), kept as the source of an interrupting fade.
    /// Only the `wanted` bones are sampled (each as a whole sample gives it); the others hold
    /// no meaning in the output. Reads nothing but the playheads and `parameters`, so it may run
    /// after the step, as long as the states have not moved since.
    const Output& SampleBones(const AnimatorParameterValues& parameters, const BoneMask& wanted = AllBones());

    /// SampleProperties would give what it gave last time: the state plays alone a clip that
    /// holds still, and was sampled so.
    bool PropertiesStill() const {
        return transition_ == nullptr && !frozenSource_ && stillState_ >= 0 && stillState_ == current_.state;
    }

    /// The layer's step would only move its time on: it plays alone a state that fires no event,
    /// waits for no exit time and animates no property but still ones (a deferrable state), and
    /// ChooseTransition found nothing with `parameters` as they are now. Then AdvanceAtRest is its
    /// whole step, and its properties are what they were.
    bool AtRest(const AnimatorParameterValues& parameters) const {
        return transition_ == nullptr && !frozenSource_ && current_.state >= 0 &&
               deferrable_[static_cast<std::size_t>(current_.state)] &&
               noChoice_.parameters == &parameters && noChoice_.version == parameters.ConditionVersion() &&
               noChoice_.current == current_.state && noChoice_.next == -1 && noChoice_.transition == nullptr;
    }
    /// Advance of a layer AtRest: its time moves on for its first reader.
    void AdvanceAtRest(float seconds, const AnimatorParameterValues& parameters) {
        // A clip's steps at a fixed rate are one run (the same frame time): counted here, as
        // Defer would count it. Most layers of a match rest so every step (the labels', the
        // players' celebration layer).
        const AnimatorStateDef& s = State(current_.state);
        if (s.clip && s.speedParameterIndex < 0 && !deferred_.empty() &&
            deferred_.back().SameInputs(DeferredStep{seconds, s.speed, 0.0f, 0.0f, 1})) {
            ++deferred_.back().count;
            return;
        }
        Defer(seconds, parameters);
    }

    /// Jumps to `state` at `normalizedTime`, ending any cross-fade.
    void Play(int state, float normalizedTime);
    /// The property channels or their rest values were bound again: the next Sample works out
    /// everything afresh.
    void ForgetSample() { stillState_ = -1; }

    const AnimatorLayerDef& Def() const { return *def_; }
    int Index() const { return index_; }
    float weight = 1.0f;

    // Queries.
    int CurrentState() const { return current_.state; }
    double CurrentTime() const {
        Settle();
        return current_.time;
    }
    bool InTransition() const { return transition_ != nullptr; }
    int NextState() const { return transition_ != nullptr ? next_.state : -1; }
    double NextTime() const { return next_.time; }
    const AnimatorTransitionDef* Transition() const { return transition_; }
    float TransitionProgress() const;
    /// Seconds of a state's motion at speed 1, with the blend weights of now.
    float MotionLength(int state, const AnimatorParameterValues& parameters) const;
    float StateSpeed(int state, const AnimatorParameterValues& parameters) const;

private:
    struct Playhead {
        int state = -1;
        double time = 0.0;
        double previous = 0.0;
        bool fresh = true;
        bool advanced = false;
    };

    const AnimatorStateDef& State(int index) const { return def_->states[static_cast<std::size_t>(index)]; }
    /// MotionLength with a blend tree's parameters at `x` and `y`.
    float MotionLengthAt(const AnimatorStateDef& state, float x, float y) const;
    /// Keeps the current playhead's advance by `seconds` for its first reader (a deferred state).
    void Defer(float seconds, const AnimatorParameterValues& parameters);
    /// Works out the advances kept by Defer, in their order, as AdvanceHead would have.
    void Settle() const;
    /// The current playhead moves to another state: its kept advances are of the one it leaves.
    void Leave() { deferred_.clear(); }
    bool ExitReached(const AnimatorTransitionDef& t, const Playhead& head) const;
    bool Holds(const AnimatorTransitionDef& t, const AnimatorParameterValues& parameters) const;
    /// ChooseTransition's search.
    const AnimatorTransitionDef* FindTransition(const AnimatorParameterValues& parameters) const;
    void AdvanceHead(Playhead& head, float seconds, const AnimatorParameterValues& parameters,
                     std::vector<EventWindow>& windows) const;
    /// The state's pose at the head's time; `hasBones` false when its motion poses no bones.
    void SampleStateBones(const Playhead& head, const AnimatorParameterValues& parameters, BonePose& bones,
                          bool& hasBones, const BoneMask& wanted) const;
    /// Adds the state's property values at the head's time with `weight` into `sums`.
    void SampleStateProperties(const Playhead& head, float weight, const AnimatorParameterValues& parameters,
                               const ChannelLookup& channels, PropertyValues& sums) const;

    /// BlendTreeWeights(tree, parameters), kept: a state's tree is weighed several times a frame
    /// (its length, its events, its pose) with the same parameter values. Valid until the next
    /// call.
    const std::vector<float>& WeightsOf(const BlendTreeDef& tree,
                                        const AnimatorParameterValues& parameters) const;
    const std::vector<float>& WeightsOf(const BlendTreeDef& tree, float x, float y) const;

    struct WeightMemo {
        const BlendTreeDef* tree = nullptr;
        std::uint32_t xBits = 0; // the parameter values as bits, so that NaN matches itself
        std::uint32_t yBits = 0;
        std::vector<float> weights;
    };

    const AnimatorLayerDef* def_ = nullptr;
    int index_ = 0;
    /// The last ChooseTransition that found nothing, while nothing it tested can have changed
    /// since: the same parameters at the same ConditionVersion, the same playheads' states, and
    /// no transition among those tested that waits for an exit time.
    struct NoChoice {
        const AnimatorParameterValues* parameters = nullptr;
        std::uint64_t version = 0;
        int current = -1;
        int next = -1;
        const AnimatorTransitionDef* transition = nullptr;
    };
    mutable NoChoice noChoice_;
    /// Whether an "any state" transition, or one of each state's own, has an exit time.
    bool anyStateExitTime_ = false;
    std::vector<bool> stateExitTime_;
    mutable std::array<WeightMemo, 4> weightMemo_; // trees of the controller of Reset only
    mutable std::size_t nextMemo_ = 0;
    /// Settle writes it from a const query.
    mutable Playhead current_;
    Playhead next_;
    /// A state whose time nothing in a step reads: its clips fire no events and animate no
    /// property (or hold still), and no transition out of it waits for an exit time. Its
    /// playhead's time is only read by the pose, which a headless match hardly ever reads, and by
    /// queries; working out a blend tree's length every step for it is most of a player's
    /// animation step. So its advances are kept (the step's seconds, rate and tree parameters)
    /// and worked out when the time is first read; a state left unread drops them.
    std::vector<bool> deferrable_;
    struct DeferredStep {
        float seconds = 0.0f;
        float speed = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        /// Steps in a row with these inputs.
        std::uint32_t count = 1;

        bool SameInputs(const DeferredStep& o) const {
            return std::bit_cast<std::uint32_t>(seconds) == std::bit_cast<std::uint32_t>(o.seconds) &&
                   std::bit_cast<std::uint32_t>(speed) == std::bit_cast<std::uint32_t>(o.speed) &&
                   std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(o.x) &&
                   std::bit_cast<std::uint32_t>(y) == std::bit_cast<std::uint32_t>(o.y);
        }
    };
    /// Reserved at Reset: when full, the kept advances are worked out to make room. A clip's
    /// steps are mostly alike and kept as one run; a blend tree's differ with its parameters
    /// from step to step, and its length is the costly part of working them out: room for a
    /// whole match of them, so that a state nobody reads before it is left is never worked out.
    static constexpr std::size_t DEFERRED_STEPS = 256;
    static constexpr std::size_t DEFERRED_TREE_STEPS = 16384;
    mutable std::vector<DeferredStep> deferred_;
    const AnimatorTransitionDef* transition_ = nullptr;
    float elapsed_ = 0.0f;
    bool frozenSource_ = false;
    Output frozen_;
    Output output_;
    /// Sample's running sums, kept so that a frame allocates nothing.
    PropertyValues sums_;
    /// The state whose output_ stays right while it plays alone (its clip holds still), or -1.
    int stillState_ = -1;
};

/// The weights of a blend tree's children for the parameters of now, summing to 1.
void BlendTreeWeights(const BlendTreeDef& tree, const AnimatorParameterValues& parameters,
                      std::vector<float>& out);
/// The same with the tree's parameter at `x` and, for a two-dimensional tree, its second one
/// at `y`.
void BlendTreeWeights(const BlendTreeDef& tree, float x, float y, std::vector<float>& out);

} // namespace Engine::Detail
