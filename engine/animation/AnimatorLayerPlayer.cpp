/*
 * Plays one layer of an animator controller: picks transitions, moves normalised time on, and
 * samples bones and properties into one shared output. Reset binds the layer and builds the
 * per-state tables the other methods index, so it comes first. Outside a fade the current playhead
 * alone counts; during one the next playhead runs beside it, or beside a frozen pose after an
 * interruption. Steps of states whose exact time nothing needs yet are queued by Defer and
 * replayed by Settle, which must run before the current head's time is read. Blend tree weights go
 * through a small memo shared by length, event and sampling code.
 */
#include "engine/animation/AnimatorLayerPlayer.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace Engine::Detail {

namespace {

// Decides whether ExitReached looks for a crossing in each loop or for a single threshold. The
// first child answers for a whole tree, since the children share one normalised time.
bool MotionLoops(const AnimatorStateDef& state) {
    if (state.clip) {
        return state.clip->Loops();
    }
    if (!state.blendTree.Empty()) {
        return state.blendTree.children.front().clip->Loops();
    }
    return false;
}

} // namespace

// Parameters ------------------------------------------------------------------------------------

void AnimatorParameterValues::Reset(const AnimatorController& controller) {
    // Values are stored in the controller's parameter order, so a checked parameterIndex indexes
    // them directly.
    values_.clear();
    for (const AnimatorParameterDef& p : controller.Parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset even if the asset gives it a defaultBool of true.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        v.type = p.type;
        values_.push_back(v);
    }
    // Flags the parameters that some transition tests. An index outside the values, such as the -1
    // of an unresolved name, is passed over.
    const auto mark = [this](const AnimatorTransitionDef& t) {
        for (const AnimatorCondition& c : t.conditions) {
            if (c.parameterIndex >= 0 && static_cast<std::size_t>(c.parameterIndex) < values_.size()) {
                values_[static_cast<std::size_t>(c.parameterIndex)].inCondition = true;
            }
        }
    };
    for (const AnimatorLayerDef& layer : controller.Layers()) {
        for (const AnimatorTransitionDef& t : layer.anyStateTransitions) {
            mark(t);
        }
        for (const AnimatorStateDef& state : layer.states) {
            for (const AnimatorTransitionDef& t : state.transitions) {
                mark(t);
            }
        }
    }
    // A new version keeps ChooseTransition from reusing a "nothing found" result that was reached
    // with the old values.
    ++conditionVersion_;
}

// Blend trees -----------------------------------------------------------------------------------

namespace {

/// The values of the parameters a blend tree reads (a tree of fewer than two children reads
/// none, and may have no valid index): 0 for those it does not read.
std::pair<float, float> TreeInputs(const BlendTreeDef& tree, const AnimatorParameterValues& parameters) {
    const std::size_t n = tree.children.size();
    const float x = n >= 2 ? parameters.Float(tree.parameterIndex) : 0.0f;
    const float y =
        n >= 2 && tree.type != BlendTreeType::Simple1D ? parameters.Float(tree.parameterYIndex) : 0.0f;
    return {x, y};
}

} // namespace

void BlendTreeWeights(const BlendTreeDef& tree, const AnimatorParameterValues& parameters,
                      std::vector<float>& out) {
    const auto [x, y] = TreeInputs(tree, parameters);
    BlendTreeWeights(tree, x, y, out);
}

// Writes one weight per child, indexed like the children. A Freeform2D tree needs its edges and
// edgeStart filled beforehand, with one more entry in edgeStart than there are children.
void BlendTreeWeights(const BlendTreeDef& tree, float x, float y, std::vector<float>& out) {
    const std::size_t n = tree.children.size();
    // Assigning keeps the vector's capacity, so memo entries that Reset has reserved are filled
    // without allocating.
    out.assign(n, 0.0f);
    if (n == 0) {
        return;
    }
    if (n == 1) {
        out[0] = 1.0f;
        return;
    }
    if (tree.type == BlendTreeType::Simple1D) {
        // Outside the range of thresholds the end child plays alone; nothing is extrapolated.
        if (x <= tree.children.front().threshold) {
            out.front() = 1.0f;
            return;
        }
        if (x >= tree.children.back().threshold) {
            out.back() = 1.0f;
            return;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float a = tree.children[i].threshold;
            const float b = tree.children[i + 1].threshold;
            // The interval is half open, so two equal thresholds form an empty one and the
            // division below never sees b - a equal to 0. With thresholds 0, 2, 6 and x = 3, the
            // pair (2, 6) gives t = 0.25 and the weights 0, 0.75, 0.25.
            if (x >= a && x < b) {
                const float t = (x - a) / (b - a);
                out[i] = 1.0f - t;
                out[i + 1] = t;
                return;
            }
        }
        // An x strictly between the end thresholds lies in some interval, so this is reached only
        // when a NaN makes the comparisons fail. The weights still sum to 1.
        out.back() = 1.0f;
        return;
    }

    // Gradient bands: each child's weight is its least share against every other child along
    // the line between them, clamp01(1 - dot(p - child, edge) / |edge|²), so a child has all
    // of it at its own position. Rounding keeps order, so the least share is the one of the
    // largest dot(...) / |edge|², and clamping it gives the least clamped share: the very float
    // of each share clamped and compared one by one. The ratios against four children are
    // worked out at once, each with the arithmetic of one alone; none is NaN (the parameters are
    // finite, each edge is longer than 0), so their largest is the same in any order.
    const Vector2 p(x, y);
    float total = 0.0f;
    using Lanes = float __attribute__((vector_size(16)));
    // With children at (0, 0) and (0, 1) and p at (0, 0.25), child 0 has the ratio 0.25 and the
    // share 0.75, child 1 the ratio 0.75 and the share 0.25.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 fromI = p - tree.children[i].position;
        const Lanes fx = {fromI.x, fromI.x, fromI.x, fromI.x};
        const Lanes fy = {fromI.y, fromI.y, fromI.y, fromI.y};
        // A ratio of 0 is a share of 1, which no weight exceeds.
        Lanes largest = {0.0f, 0.0f, 0.0f, 0.0f};
        // A child with no edges skips the loop and keeps its full share.
        for (std::size_t g = tree.edgeStart[i]; g < tree.edgeStart[i + 1]; ++g) {
            const BlendTreeDef::EdgeGroup& group = tree.edges[g];
            Lanes ex;
            Lanes ey;
            Lanes lengthSq;
            std::memcpy(&ex, group.x, sizeof(Lanes));
            std::memcpy(&ey, group.y, sizeof(Lanes));
            std::memcpy(&lengthSq, group.lengthSq, sizeof(Lanes));
            const Lanes ratio = (fx * ex + fy * ey) / lengthSq;
            // The choice is made lane by lane, so each lane carries the largest ratio of its own
            // column of neighbours until the lanes are compared below.
            largest = ratio > largest ? ratio : largest;
        }
        float ratio = largest[0];
        for (int k = 1; k < BlendTreeDef::EdgeGroup::SIZE; ++k) {
            ratio = largest[k] > ratio ? largest[k] : ratio;
        }
        const float share = 1.0f - ratio;
        const float w = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
        out[i] = w;
        total += w;
    }
    // The child nearest to a finite point is at most halfway toward any other, so its share is
    // about 0.5 or more and the total is positive.
    if (total > 0.0f) {
        // Shares below 1 % are dropped: they cannot be seen, and each costs a whole clip sample.
        float kept = 0.0f;
        for (float& w : out) {
            w = w < 0.01f * total ? 0.0f : w;
            kept += w;
        }
        // Dividing by what was kept brings the sum back to 1: shares 0.6, 0.395 and 0.005 lose the
        // last one and become about 0.603 and 0.397.
        for (float& w : out) {
            w /= kept;
        }
        return;
    }
    // When no share is positive, one child takes everything so that the weights still sum to 1.
    // The strict comparison leaves a tie to the lower index.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (Distance(p, tree.children[i].position) < Distance(p, tree.children[nearest].position)) {
            nearest = i;
        }
    }
    out[nearest] = 1.0f;
}

// Layer -----------------------------------------------------------------------------------------

const std::vector<float>& AnimatorLayerPlayer::WeightsOf(const BlendTreeDef& tree,
                                                         const AnimatorParameterValues& parameters) const {
    const auto [x, y] = TreeInputs(tree, parameters);
    return WeightsOf(tree, x, y);
}

// Looks the weights up by tree address and input bits, and works them out on a miss. The returned
// reference points into the memo, and later misses overwrite entries in turn, so use it before
// asking for other weights and don't store it.
const std::vector<float>& AnimatorLayerPlayer::WeightsOf(const BlendTreeDef& tree, float x, float y) const {
    // Only the parameters BlendTreeWeights reads make the key.
    const std::uint32_t xBits = std::bit_cast<std::uint32_t>(x);
    // Comparing bits makes 0 and -0 separate keys, which costs at most an extra computation, and
    // lets a NaN match itself.
    const std::uint32_t yBits = std::bit_cast<std::uint32_t>(y);
    for (WeightMemo& m : weightMemo_) {
        if (m.tree == &tree && m.xBits == xBits && m.yBits == yBits) {
            return m.weights;
        }
    }
    WeightMemo& m = weightMemo_[nextMemo_];
    nextMemo_ = (nextMemo_ + 1) % weightMemo_.size();
    m.tree = &tree;
    m.xBits = xBits;
    m.yBits = yBits;
    BlendTreeWeights(tree, x, y, m.weights);
    return m.weights;
}

// Keeps a pointer into the controller's layer list, so the controller must outlive its use here
// and its layers must stay put. The index must be a valid layer.
void AnimatorLayerPlayer::Reset(const AnimatorController& controller, int layerIndex) {
    def_ = &controller.Layers()[static_cast<std::size_t>(layerIndex)];
    index_ = layerIndex;
    // Old entries are keyed by tree addresses, which a tree of another controller could come to
    // occupy.
    weightMemo_ = {};
    nextMemo_ = 0;
    // The weights are worked out into storage of the largest tree's size, so that a step
    // allocates nothing.
    std::size_t widest = 0;
    for (const AnimatorStateDef& state : def_->states) {
        widest = std::max(widest, state.blendTree.children.size());
    }
    for (WeightMemo& m : weightMemo_) {
        m.weights.reserve(widest);
    }
    weight = layerIndex == 0 ? 1.0f : def_->defaultWeight;
    noChoice_ = NoChoice();
    const auto waits = [](const std::vector<AnimatorTransitionDef>& ts) {
        return std::any_of(ts.begin(), ts.end(), [](const AnimatorTransitionDef& t) { return t.hasExitTime; });
    };
    // Exit times make the answer depend on the playhead as well as on parameters. ChooseTransition
    // reads these flags to know when an earlier "nothing found" cannot be reused.
    anyStateExitTime_ = waits(def_->anyStateTransitions);
    stateExitTime_.clear();
    deferrable_.clear();
    for (const AnimatorStateDef& state : def_->states) {
        stateExitTime_.push_back(waits(state.transitions));
        // A state may be deferred when no step of it has to be looked at as it happens: no
        // transition waits on its time, no event can fire and no property moves with it. An empty
        // state passes on its transitions alone.
        bool quiet = !anyStateExitTime_ && !stateExitTime_.back();
        if (state.clip) {
            // A clip that holds still gives its properties whatever its time.
            quiet = quiet && state.clip->Events().empty() &&
                    (state.clip->PropertyTracks().empty() || state.clip->HoldsStill());
        }
        // For a tree, one child with events, with property tracks or without a clip is enough to
        // rule deferring out.
        for (const BlendTreeChild& child : state.blendTree.children) {
            quiet = quiet && child.clip && child.clip->Events().empty() && child.clip->PropertyTracks().empty();
        }
        deferrable_.push_back(quiet);
    }
    // Steps still queued belong to the previous binding, so they go before Play can touch the
    // playhead.
    deferred_.clear();
    bool defers = false;
    bool defersTree = false;
    for (std::size_t i = 0; i < def_->states.size(); ++i) {
        defers = defers || deferrable_[i];
        defersTree = defersTree || (deferrable_[i] && !def_->states[i].blendTree.Empty());
    }
    // Defer takes the capacity as its limit, so any old buffer is given up before the new size is
    // reserved. A tree gets its own size because its inputs can differ from step to step, which
    // makes fewer steps merge into runs.
    deferred_.shrink_to_fit();
    deferred_.reserve(defersTree ? DEFERRED_TREE_STEPS : (defers ? DEFERRED_STEPS : 0));
    Play(def_->defaultStateIndex, 0.0f);
    output_ = Output();
    // The output was just emptied, so SampleProperties must not take it for the result of a still
    // clip.
    stillState_ = -1;
}

// Cuts to a state at once and drops any cross-fade. Previous and current time start equal, so no
// stretch of the motion counts as already played.
void AnimatorLayerPlayer::Play(int state, float normalizedTime) {
    Leave();
    current_ = Playhead{state, normalizedTime, normalizedTime, true, false};
    next_ = Playhead();
    transition_ = nullptr;
    elapsed_ = 0.0f;
    frozenSource_ = false;
}

// Gives the destination's share of the cross-fade, 0 without one: 0.05 s into a fade of 0.2 s
// gives 0.25.
float AnimatorLayerPlayer::TransitionProgress() const {
    if (transition_ == nullptr || transition_->duration <= 0.0f) {
        return 0.0f;
    }
    return Clamp01(elapsed_ / transition_->duration);
}

float AnimatorLayerPlayer::MotionLength(int state, const AnimatorParameterValues& parameters) const {
    const AnimatorStateDef& s = State(state);
    // A clip takes precedence over a blend tree, so a state with a clip reads no tree parameters.
    const auto [x, y] = s.clip ? std::pair<float, float>(0.0f, 0.0f) : TreeInputs(s.blendTree, parameters);
    return MotionLengthAt(s, x, y);
}

// The result is above 0 in each case, with 1 s standing in for an empty or zero-length motion,
// because callers divide by it.
float AnimatorLayerPlayer::MotionLengthAt(const AnimatorStateDef& state, float x, float y) const {
    if (state.clip) {
        const float length = state.clip->Length();
        return length > 0.0f ? length : 1.0f;
    }
    if (state.blendTree.Empty()) {
        return 1.0f;
    }
    // Weights 0.75 and 0.25 on clips of 1 s and 2 s give a length of 1.25 s.
    const std::vector<float>& weights = WeightsOf(state.blendTree, x, y);
    float length = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // A child without weight adds nothing (the sum is never -0).
        if (weights[i] > 0.0f) {
            length += weights[i] * state.blendTree.children[i].clip->Length();
        }
    }
    return length > 0.0f ? length : 1.0f;
}

// Queues a step of the current state instead of moving its head. Speed and tree inputs are read
// now, because the parameters may have changed by the time Settle replays the step.
void AnimatorLayerPlayer::Defer(float seconds, const AnimatorParameterValues& parameters) {
    const AnimatorStateDef& s = State(current_.state);
    const auto [x, y] = s.clip ? std::pair<float, float>(0.0f, 0.0f) : TreeInputs(s.blendTree, parameters);
    const DeferredStep next{seconds, StateSpeed(current_.state, parameters), x, y, 1};
    // A clip's steps are mostly alike (the same frame time and rate): a run is kept once.
    if (!deferred_.empty() && deferred_.back().SameInputs(next)) {
        ++deferred_.back().count;
        return;
    }
    // Settling empties the queue but keeps its storage, so the push below does not allocate.
    if (deferred_.size() == deferred_.capacity()) {
        Settle();
    }
    deferred_.push_back(next);
}

// Replays the queued steps on the current head. They do not record their state, so they must be
// settled or dropped before current_ changes to another one.
void AnimatorLayerPlayer::Settle() const {
    if (deferred_.empty()) {
        return;
    }
    const AnimatorStateDef& s = State(current_.state);
    Playhead& head = current_;
    for (const DeferredStep& step : deferred_) {
        // AdvanceHead's arithmetic, to the bit: the same inputs give the same delta.
        const double delta = static_cast<double>(step.seconds) * step.speed / MotionLengthAt(s, step.x, step.y);
        // Written as a negation so that a NaN is turned away too. Such a step leaves the time
        // alone and only clears the advanced flag, however often it was repeated.
        if (!(delta > 0.0)) {
            head.advanced = false;
            continue;
        }
        // Added one at a time, since count * delta would round differently from separate steps. It
        // also leaves previous exactly one step behind: three steps of 0.1 from 0 end near time
        // 0.3 with previous near 0.2.
        for (std::uint32_t k = 0; k < step.count; ++k) {
            head.previous = head.time;
            head.time += delta;
        }
        head.fresh = false;
        head.advanced = true;
    }
    deferred_.clear();
}

float AnimatorLayerPlayer::StateSpeed(int state, const AnimatorParameterValues& parameters) const {
    const AnimatorStateDef& s = State(state);
    float speed = s.speed;
    if (s.speedParameterIndex >= 0) {
        // A negative parameter counts as 0 and holds the state instead of playing it backwards. A
        // speed of 1.2 with a parameter of 0.5 gives 0.6.
        speed *= std::max(0.0f, parameters.Float(s.speedParameterIndex));
    }
    return speed;
}

bool AnimatorLayerPlayer::ExitReached(const AnimatorTransitionDef& t, const Playhead& head) const {
    // Normalised time keeps counting past 1, so on a looping state an exit time of 2 waits for two
    // whole loops.
    if (!MotionLoops(State(head.state)) || t.exitTime >= 1.0f) {
        return head.time >= t.exitTime;
    }
    // A looping state leaves at each loop's crossing of the exit time, in the last advance.
    if (!head.advanced) {
        return false;
    }
    const double e = t.exitTime;
    // The latest point at or before the current time that has the exit time as its fraction. For e
    // = 0.9 and a step from 1.85 to 1.95 it is 1.9, which lies inside the step, so the state
    // leaves. A next step to 2.05 still finds 1.9, now behind previous, and does not count.
    const double crossing = std::floor(head.time - e) + e;
    // The first test rejects the crossing of a loop before the start: at time 0.5 with e = 0.9 it
    // would be -0.1.
    return crossing >= 0.0 && crossing <= head.time && crossing > head.previous;
}

bool AnimatorLayerPlayer::Holds(const AnimatorTransitionDef& t,
                                const AnimatorParameterValues& parameters) const {
    // Conditions come first because they need no playhead; queued steps are settled only once an
    // exit time has to be compared. Without conditions or an exit time the transition holds at
    // once.
    for (const AnimatorCondition& c : t.conditions) {
        if (!parameters.Holds(c)) {
            return false;
        }
    }
    if (!t.hasExitTime) {
        return true;
    }
    Settle();
    return ExitReached(t, current_);
}

// Begins a transition and uses up the triggers it tested. The address of `t` is kept for the
// length of the fade, so it must be the controller's own definition and not a copy.
void AnimatorLayerPlayer::Start(const AnimatorTransitionDef& t, AnimatorParameterValues& parameters) {
    for (const AnimatorCondition& c : t.conditions) {
        if (parameters.IsTrigger(c.parameterIndex)) {
            parameters.SetBool(c.parameterIndex, false);
        }
    }
    if (transition_ != nullptr) {
        // Interrupted: the pose of the moment fades out, whatever it was made of.
        frozen_ = output_;
        // The frozen pose is the last sampled output. From here Advance leaves the source head
        // alone and the samplers read frozen_ in its place.
        frozenSource_ = true;
        Leave();
        // The interrupted destination becomes the current state, although the frozen pose is what
        // shows for it.
        current_ = next_;
    }
    const Playhead destination{t.destinationIndex, t.offset, t.offset, true, false};
    // Without a duration there is nothing to fade, so the destination takes over here and a frozen
    // pose taken just above is not used.
    if (t.duration <= 0.0f) {
        Leave();
        current_ = destination;
        transition_ = nullptr;
        frozenSource_ = false;
        return;
    }
    next_ = destination;
    transition_ = &t;
    elapsed_ = 0.0f;
}

// Finds the transition to take, or null, without starting it; Start does that. Only a null result
// is remembered.
const AnimatorTransitionDef* AnimatorLayerPlayer::ChooseTransition(const AnimatorParameterValues& parameters) const {
    // Most frames change no parameter a condition reads: what found nothing finds nothing.
    const int nextState = transition_ != nullptr ? next_.state : -1;
    // During a cross-fade the current state's own transitions are not tried, so their exit times
    // do not matter then. The test for a negative state also guards the index.
    const bool timed = anyStateExitTime_ || current_.state < 0 ||
                       (transition_ == nullptr && stateExitTime_[static_cast<std::size_t>(current_.state)]);
    // The states and the transition are part of the key because they decide which transitions are
    // tried and which would lead back to the state showing.
    if (!timed && noChoice_.parameters == &parameters && noChoice_.version == parameters.ConditionVersion() &&
        noChoice_.current == current_.state && noChoice_.next == nextState && noChoice_.transition == transition_) {
        return nullptr;
    }
    const AnimatorTransitionDef* chosen = FindTransition(parameters);
    if (chosen == nullptr && !timed) {
        noChoice_ = NoChoice{&parameters, parameters.ConditionVersion(), current_.state, nextState, transition_};
    }
    return chosen;
}

// The first match in list order wins, with the any-state list ahead of the state's own.
const AnimatorTransitionDef* AnimatorLayerPlayer::FindTransition(const AnimatorParameterValues& parameters) const {
    // During a fade the destination counts as the state showing, so an any-state transition does
    // not restart the fade already leading there unless it allows that.
    const int showing = transition_ != nullptr ? next_.state : current_.state;
    for (const AnimatorTransitionDef& t : def_->anyStateTransitions) {
        if (!t.canTransitionToSelf && t.destinationIndex == showing) {
            continue;
        }
        // Most of these wait for a trigger that is not set: the first condition settles them
        // without the call.
        if (!t.conditions.empty() && !parameters.Holds(t.conditions.front())) {
            continue;
        }
        if (Holds(t, parameters)) {
            return &t;
        }
    }
    // A cross-fade can be interrupted by any-state transitions only; the state's own wait until it
    // is over.
    if (transition_ != nullptr) {
        return nullptr;
    }
    for (const AnimatorTransitionDef& t : State(current_.state).transitions) {
        if (Holds(t, parameters)) {
            return &t;
        }
    }
    return nullptr;
}

// Moves a head by seconds * speed / length in normalised time and reports the stretch covered if
// its clip has events. A step of 0.1 s at speed 1.2 on a motion of 0.6 s adds 0.2.
void AnimatorLayerPlayer::AdvanceHead(Playhead& head, float seconds,
                                      const AnimatorParameterValues& parameters,
                                      std::vector<EventWindow>& windows) const {
    head.advanced = false;
    const double delta = static_cast<double>(seconds) * StateSpeed(head.state, parameters) /
                         MotionLength(head.state, parameters);
    // A held state stays fresh, so its first real move still passes that flag on with the event
    // window.
    if (!(delta > 0.0)) {
        return;
    }
    const bool included = head.fresh;
    head.fresh = false;
    head.previous = head.time;
    head.time += delta;
    head.advanced = true;

    const AnimatorStateDef& s = State(head.state);
    const AnimationClip* clip = s.clip.get();
    if (clip == nullptr && !s.blendTree.Empty()) {
        // A blend tree fires the events of its heaviest child only, so they do not repeat.
        const std::vector<float>& weights = WeightsOf(s.blendTree, parameters);
        // Equal weights give the lower index, since max_element returns the first of the largest.
        const auto heaviest = std::max_element(weights.begin(), weights.end()) - weights.begin();
        clip = s.blendTree.children[static_cast<std::size_t>(heaviest)].clip.get();
    }
    if (clip != nullptr && !clip->Events().empty()) {
        // The window's times are not wrapped into one loop, so a step across a loop's end runs for
        // example from 0.95 to 1.05.
        windows.push_back(EventWindow{clip, head.previous, head.time, included});
    }
}

// Moves the layer on by one step and finishes the cross-fade when its time is up. Event windows
// are appended, so what the caller already has in the list stays.
void AnimatorLayerPlayer::Advance(float seconds, const AnimatorParameterValues& parameters,
                                  std::vector<EventWindow>& windows) {
    if (!frozenSource_) {
        // Only the current head is ever deferred, because Settle replays its steps on that one.
        // The destination of a fade moves at once.
        if (current_.state >= 0 && deferrable_[static_cast<std::size_t>(current_.state)]) {
            Defer(seconds, parameters);
        } else {
            AdvanceHead(current_, seconds, parameters, windows);
        }
    }
    if (transition_ == nullptr) {
        return;
    }
    AdvanceHead(next_, seconds, parameters, windows);
    elapsed_ += seconds;
    if (elapsed_ >= transition_->duration) {
        Leave();
        // The destination keeps the time it reached during the fade, so its motion carries on
        // without a jump.
        current_ = next_;
        transition_ = nullptr;
        frozenSource_ = false;
        elapsed_ = 0.0f;
    }
}

// Leaves `bones` as passed in when the motion has none, which hasBones reports. The head's time
// must be settled already.
void AnimatorLayerPlayer::SampleStateBones(const Playhead& head, const AnimatorParameterValues& parameters,
                                           BonePose& bones, bool& hasBones, const BoneMask& wanted) const {
    const AnimatorStateDef& s = State(head.state);
    hasBones = false;
    if (s.clip) {
        if (s.clip->HasBones()) {
            s.clip->SampleBones(s.clip->ClipTime(head.time), bones, wanted);
            hasBones = true;
        }
        return;
    }
    if (s.blendTree.Empty()) {
        return;
    }
    const std::vector<float>& weights = WeightsOf(s.blendTree, parameters);
    BonePoseMixer mixer;
    BonePose childPose;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0.0f) {
            continue;
        }
        const AnimationClip& clip = *s.blendTree.children[i].clip;
        // Children without bones are left out of the mix and do not pull it toward the rest pose.
        if (clip.HasBones()) {
            clip.SampleBones(clip.ClipTime(head.time), childPose, wanted);
            mixer.Add(childPose, weights[i], wanted);
        }
    }
    if (!mixer.Empty()) {
        bones = mixer.Result(wanted);
        hasBones = true;
    }
}

// Adds to the sums instead of replacing them, so both sides of a cross-fade can go into the same
// arrays. The weights record how much of each channel was covered.
void AnimatorLayerPlayer::SampleStateProperties(const Playhead& head, float weight,
                                                const AnimatorParameterValues& parameters,
                                                const ChannelLookup& channels, PropertyValues& sums) const {
    const AnimatorStateDef& s = State(head.state);
    const auto addProperties = [&](const AnimationClip& clip, float w) {
        if (clip.PropertyTracks().empty() || w <= 0.0f) {
            return;
        }
        const float t = clip.ClipTime(head.time);
        // Entry i is the output channel of the clip's property track i. A negative entry, or one
        // past the sums, has no place here and is skipped.
        const std::vector<int>& bound = channels(clip);
        for (std::size_t i = 0; i < bound.size(); ++i) {
            const int c = bound[i];
            if (c >= 0 && static_cast<std::size_t>(c) < sums.values.size()) {
                sums.values[c] += w * clip.SampleProperty(static_cast<int>(i), t);
                sums.weights[c] += w;
            }
        }
    };
    if (s.clip) {
        addProperties(*s.clip, weight);
        return;
    }
    if (s.blendTree.Empty()) {
        return;
    }
    const std::vector<float>& weights = WeightsOf(s.blendTree, parameters);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0.0f) {
            // The tree's share of the layer is split by child weight: a fade share of 0.5 and a
            // child weight of 0.4 give 0.2.
            addProperties(*s.blendTree.children[i].clip, weight * weights[i]);
        }
    }
}

const AnimatorLayerPlayer::Output& AnimatorLayerPlayer::SampleProperties(const AnimatorParameterValues& parameters,
                                                                         const ChannelLookup& channels,
                                                                         const std::vector<float>& rest) {
    // A state playing alone a clip that holds still (the labels' show and hide) gives what it
    // gave last time.
    const bool alone = transition_ == nullptr && !frozenSource_;
    if (alone && stillState_ >= 0 && stillState_ == current_.state) {
        return output_;
    }
    const AnimatorStateDef& playing = State(current_.state);
    // Noted for the next call, which may then return the output untouched. A fade or a frozen
    // source clears it, as the result then changes with the fade's progress.
    stillState_ = alone && playing.clip && playing.clip->HoldsStill() ? current_.state : -1;

    const std::size_t channelCount = rest.size();
    if (channelCount == 0) {
        // No animated property on this object (a body's skeleton): nothing to weigh.
        output_.properties.Reset(0);
        return output_;
    }
    // A deferred state animates no property, but another layer's may.
    Settle();
    PropertyValues& sums = sums_;
    sums.Reset(channelCount);
    const float f = TransitionProgress();
    const float sourceWeight = transition_ != nullptr ? 1.0f - f : 1.0f;
    if (frozenSource_) {
        // The frozen values may have been sampled for a different number of channels, so both
        // sizes bound the loop.
        for (std::size_t c = 0; c < channelCount && c < frozen_.properties.weights.size(); ++c) {
            if (frozen_.properties.weights[c] > 0.0f) {
                // Frozen values already contain their rest part, so a covered channel counts with
                // the source's whole weight.
                sums.values[c] += sourceWeight * frozen_.properties.values[c];
                sums.weights[c] += sourceWeight;
            }
        }
    } else {
        SampleStateProperties(current_, sourceWeight, parameters, channels, sums);
    }
    if (transition_ != nullptr) {
        SampleStateProperties(next_, f, parameters, channels, sums);
    }
    output_.properties.Reset(channelCount);
    for (std::size_t c = 0; c < channelCount; ++c) {
        const float w = sums.weights[c];
        // If only the destination animates a channel, at progress 0.25 with the value 8 and a rest
        // of 4, the result is 2 + 0.75 * 4 = 5 with weight 0.25. Channels no motion covers are not
        // written.
        if (w > 0.0f) {
            // Motions that leave a channel alone show its rest value there.
            output_.properties.values[c] = sums.values[c] + (1.0f - std::min(1.0f, w)) * rest[c];
            output_.properties.weights[c] = std::min(1.0f, w);
        }
    }
    return output_;
}

// Samples the source, or takes the frozen pose, and blends the destination over it by the fade's
// progress. The returned reference is to the shared output, which the next sampling call may
// change.
const AnimatorLayerPlayer::Output& AnimatorLayerPlayer::SampleBones(const AnimatorParameterValues& parameters,
                                                                    const BoneMask& wanted) {
    Settle();
    const float f = TransitionProgress();
    BonePose source;
    bool sourceBones = false;
    if (frozenSource_) {
        source = frozen_.bones;
        sourceBones = frozen_.hasBones;
    } else {
        SampleStateBones(current_, parameters, source, sourceBones, wanted);
    }
    if (transition_ != nullptr) {
        BonePose destination;
        bool destinationBones = false;
        SampleStateBones(next_, parameters, destination, destinationBones, wanted);
        // When neither side has bones the blend is skipped and the output reports none.
        if (destinationBones || sourceBones) {
            // A side without bones shows the rest pose.
            BlendPose(source, destination, f, wanted);
            sourceBones = true;
        }
    }
    output_.hasBones = sourceBones;
    output_.bones = source;
    return output_;
}

} // namespace Engine::Detail
