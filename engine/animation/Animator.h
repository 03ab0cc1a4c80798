#pragma once
/// The animator component: plays one controller (AnimatorController.h) on its object.
///
/// Every frame, in the animation phase (after the updates and routines, before the late
/// updates), each active and enabled animator in creation order: takes the transitions whose
/// conditions hold (consuming their triggers), advances its states by the frame's scaled time
/// (real time in the Unscaled update mode) times its speed, samples the clips into the bones of
/// its skeleton and the properties they animate, fires the clip events crossed by this advance,
/// and runs the IK hooks and the IK solve. At time scale 0 a scaled animator is frozen: nothing
/// moves and no event fires. Headless runs do all of it on the virtual clock, so an event comes
/// at the same frame with or without a window.
///
/// Events: an event fires when the time of a playing state passes over its time or lands on it
/// during the advance, for the current state of each layer whose weight is above 0 (layer 0
/// always counts) and for the destination of a cross-fade, whose source keeps firing until the
/// fade ends. A looping clip fires once per loop; a state left before the event's time never
/// fires it. Events of one frame fire in the order they were crossed, each calling the methods
/// registered under its function name (AnimationEventHandlers) on the components of this object.
/// The IK hooks are the components of this object that implement AnimatorIKReceiver.
///
/// When nothing draws the frames (World::FramesDrawn: a headless run), an animator poses only
/// the bones something reads, and the bones above them: bones with an object under them that
/// does more than draw (Skeleton::BonesReadBelow), bones handed out by BoneTransform (from the
/// next frame on), and the bones its enabled IK receivers declare. A posed bone gets exactly
/// the rotation it gets when every bone is posed; the others keep their last pose.
///
/// The bones are posed when they are first read, not in the step (the animator is the bones'
/// PoseSource): the step keeps what the pose is made of (the playheads, a copy of the parameters
/// and layer weights, the bones to pose), and a read of a bone or of anything under it, a write
/// to a bone, or a change of the playheads (Play, a new controller) writes the pose first. A
/// frame whose pose nobody reads samples no clip. What the pose feeds back is kept exact: an
/// interrupted cross-fade fades out the pose of its moment (posed then, if nobody had), and the
/// IK goals the receivers set in the step are solved with the pose, against the model's place at
/// the step (Detail::ModelFrame). Events, transitions and animated properties never wait.
///
/// Parameters are addressed by `Animator::Hash(name)` or by name. A name or hash the controller
/// does not have logs one warning per animator and name, and changes nothing. Parameters keep
/// their values while the object is inactive.

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorEnums.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/animation/AnimatorIK.h"
#include "engine/animation/AnimatorLayerPlayer.h"
#include "engine/animation/HumanBone.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Clock;
class Transform;

namespace Detail {
class AnimationSystem;
}

struct AnimatorStateInfo {
    /// Hash of the state's full path: its name on layer 0, "<layer>.<state>" on the others.
    int fullPathHash = 0;
    int nameHash = 0;
    /// Loops count: 1.5 is halfway through the second loop. A clip that does not loop keeps going
    /// past 1 while it holds its last frame.
    float normalizedTime = 0.0f;
    /// Seconds of the motion at speed 1.
    float length = 0.0f;
    /// The state's rate with its speed parameter (not the animator's speed).
    float speed = 0.0f;
    bool loop = false;

    bool IsName(std::string_view name) const { return AnimatorHash(name) == nameHash; }
};

struct AnimatorTransitionInfo {
    /// Hash of the transition's authored name; 0 when it has none, or outside a transition.
    int nameHash = 0;
    /// 0..1 through the cross-fade.
    float normalizedTime = 0.0f;
    /// Seconds.
    float duration = 0.0f;

    bool IsName(std::string_view name) const { return nameHash != 0 && AnimatorHash(name) == nameHash; }
};

class Animator : public Component, public PoseSource {
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;
    ~Animator() override;

    /// The hash that addresses parameters, states and transitions (AnimatorHash).
    static int Hash(std::string_view name) { return AnimatorHash(name); }

    // Controller ---------------------------------------------------------------------------------
    /// Plays `controller` from its start: parameters at their defaults, every layer at its default
    /// state and weight. Null stops the animator (the pose stays).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    /// Finds the bones and the animated objects again (they are found on the first frame).
    void Rebind();

    // Parameters ---------------------------------------------------------------------------------
    int ParameterCount() const;
    /// The parameter at `index` in the controller's order, or null.
    const AnimatorParameterDef* ParameterAt(int index) const;
    bool HasParameter(int hash) const;

    /// A non-finite value is refused and logged.
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value);
    void SetInt(int hash, int value);
    void SetInt(std::string_view name, int value);
    void SetBool(int hash, bool value);
    void SetBool(std::string_view name, bool value);
    /// Sets a trigger until a transition consumes it or it is reset. True only when the trigger
    /// exists and the animator is active and enabled; otherwise nothing is set.
    bool SetTrigger(int hash);
    bool SetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    /// A stamp of the controller played now, new for every SetController of any animator: an index
    /// from ParameterIndex holds while it stays the same.
    std::uint64_t ControllerStamp() const { return controllerStamp_; }
    /// The index of the parameter with `hash` when it has type `type`, else -1 (and no warning).
    int ParameterIndex(int hash, AnimatorParameterType type) const;
    /// SetFloat, GetFloat, SetBool and GetBool by such an index, without the lookup of the name's
    /// hash (a player's body sets and reads dozens a frame).
    void SetFloatAt(int index, float value) {
        // Inline: a player's body sets a few of these every tick.
        if (std::isfinite(value)) {
            parameters_.SetFloat(index, value);
        } else {
            RefuseNonFiniteFloat(index);
        }
    }
    float FloatAt(int index) const { return parameters_.Float(index); }
    void SetBoolAt(int index, bool value) { parameters_.SetBool(index, value); }
    bool BoolAt(int index) const { return parameters_.Bool(index); }
    /// 0, 0 and false for an unknown parameter. `GetBool` of a trigger tells whether it is set.
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const;
    int GetInt(int hash) const;
    int GetInt(std::string_view name) const;
    bool GetBool(int hash) const;
    bool GetBool(std::string_view name) const;

    // Layers and playback ------------------------------------------------------------------------
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    /// -1 when there is no such layer.
    int LayerIndex(std::string_view name) const;
    float LayerWeight(int layer) const;
    /// 0..1 (clamped); layer 0 always counts fully whatever its weight.
    void SetLayerWeight(int layer, float weight);
    /// Multiplies the rate of every state; 0 or more.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    /// Jumps to the state named `state` (or with that full path) at `normalizedTime`, ending any
    /// cross-fade of that layer. False when there is no such state.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    /// One animation step of `seconds` (times the speed), as the animation phase runs it; for
    /// tools and tests that drive an animator by hand. 0 or less does nothing.
    void Advance(float seconds);

    // State queries ------------------------------------------------------------------------------
    /// During a cross-fade the current state is its source.
    AnimatorStateInfo CurrentState(int layer) const;
    /// CurrentState(layer).fullPathHash, without weighing the state's motion for its length.
    int CurrentStateFullPathHash(int layer) const {
        // Inline for a layer there is: every player asks before each choice of what to do.
        if (layer >= 0 && layer < LayerCount()) {
            const Detail::AnimatorLayerPlayer& l = layers_[static_cast<std::size_t>(layer)];
            return l.CurrentState() < 0 ? 0 : l.Def().states[static_cast<std::size_t>(l.CurrentState())].fullPathHash;
        }
        (void)Layer(layer); // warns about the layer
        return 0;
    }
    /// The destination of the running cross-fade; empty outside one.
    AnimatorStateInfo NextState(int layer) const;
    bool IsInTransition(int layer) const {
        if (layer >= 0 && layer < LayerCount()) {
            return layers_[static_cast<std::size_t>(layer)].InTransition();
        }
        (void)Layer(layer); // warns about the layer
        return false;
    }
    AnimatorTransitionInfo CurrentTransition(int layer) const;
    /// "" for a bad layer or no controller.
    const std::string& CurrentStateName(int layer) const;
    /// The authored name of the running transition; "" outside one.
    const std::string& CurrentTransitionName(int layer) const;

    // Bones and IK -------------------------------------------------------------------------------
    /// The transform of a humanoid bone under this object, or null.
    Transform* BoneTransform(HumanBone bone);
    /// Where `bone` stands in the rest pose, carried by this object as it stands now; empty
    /// when the model has no such bone. Nothing is posed for it, so a reader that only needs
    /// where the bone roughly is (the head look) costs a headless match no pose.
    std::optional<Vector3> RestBonePosition(HumanBone bone);
    /// The same in the model's own space (the object's local space): RestBonePosition is this
    /// point carried by the object's transform.
    std::optional<Vector3> RestBonePositionInModel(HumanBone bone) {
        // Inline: every player's head look asks every tick. A bound model that has the bone has
        // some bone, so it is not looked for again.
        if (bound_ && skeleton_.Bone(bone) != nullptr) {
            return skeleton_.RestPositionInModel(bone);
        }
        return RestBonePositionBinding(bone);
    }
    const Skeleton& GetSkeleton();
    /// For the IK pass (AnimatorIKReceiver::OnIKPass): the head and neck turn toward
    /// `worldPosition` by `weight` (0..1). Holds for this frame's solve only.
    void SetLookAt(float weight, const Vector3& worldPosition) {
        // Inline: every player's head look sets it every step.
        if (!inIKPass_) {
            RefuseGoalOutsideThePass();
            return;
        }
        if (!std::isfinite(weight) || !IsFinite(worldPosition)) {
            return;
        }
        Detail::IKRequest& goals = PassGoals();
        goals.lookAtWeight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
        goals.lookAtPosition = worldPosition;
    }
    /// For the IK pass: the hand reaches for `position` by `positionWeight` and turns to
    /// `rotation` (world) by `rotationWeight`. Holds for this frame's solve only.
    void SetIKGoal(AvatarIKGoal goal, const Vector3& position, const Quaternion& rotation,
                   float positionWeight, float rotationWeight);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class Detail::AnimationSystem;

    void StepFrame(const Clock& clock);
    /// The warning for an IK goal set outside OnIKPass.
    void RefuseGoalOutsideThePass();
    /// The goals the receivers set in the pass under way, and those of the pending pose (the
    /// last pass's): two buffers that trade places when a pass ends with a goal, instead of a
    /// copy and a clearing of the whole request every step.
    Detail::IKRequest& PassGoals() { return goals_[poseGoals_ ^ 1]; }
    Detail::IKRequest& PoseGoals() { return goals_[poseGoals_]; }
    /// RestBonePositionInModel of an animator not bound yet, or of a bone not found.
    std::optional<Vector3> RestBonePositionBinding(HumanBone bone);
    void Bind();
    /// Binds on first use, and looks for the bones again while none is found.
    void EnsureBound();
    /// Finds the bones under this object and becomes their pose source (letting go of the old).
    void BindSkeleton();
    void ReleaseBones();
    /// Samples the layers as the last step left them and poses the bones (PoseSource).
    void WritePose() override;
    void SetFloatNamed(int hash, std::string_view name, float value);
    void RefuseNonFiniteFloat(int index);
    bool SetTriggerNamed(int hash, std::string_view name);
    int Find(int hash, std::string_view name, AnimatorParameterType type, const char* action) const;
    /// Find's whole answer, with its warnings: a trigger read as a bool, or a warning and -1.
    int FindOrWarn(int hash, std::string_view name, AnimatorParameterType type, const char* action) const;
    const Detail::AnimatorLayerPlayer* Layer(int layer) const;
    AnimatorStateInfo StateInfo(const Detail::AnimatorLayerPlayer& layer, int state, double time) const;
    struct EventCrossing {
        double fraction;
        const AnimationEvent* event;
    };
    void FireEvents(const std::vector<Detail::EventWindow>& windows, std::vector<EventCrossing>& crossings);
    /// The IK pass; `refresh`: find the receivers again (game code ran since BonesToPose did).
    void RunIK(bool refresh);
    /// The step when every layer is AtRest with the weights of the last step, and the properties
    /// it wrote last step stand as they were weighed: the layers' times move on, the kept values
    /// are written again, and the pose and its IK goals are those of this step. False, having
    /// done nothing, otherwise.
    bool AdvanceAtRest(float step);
    /// The whole step of `step` seconds (already times the speed): transitions, the layers'
    /// advance and events, the properties, the pose's ingredients and the IK pass. Apart from
    /// Advance, whose every step of a resting animator then costs no more than its checks.
    [[gnu::noinline]] void AdvanceFully(float step);
    /// Weighs the layers' property values into `values` and writes them. `outermost`: `values`
    /// are scratch_'s; `weightsKept`: the layer weights are those of the last step.
    void WriteProperties(PropertyValues& values, bool outermost, bool weightsKept);
    void RefreshIKReceivers();
    /// Every bone while something draws the frame; otherwise those read (see the class comment).
    BoneMask BonesToPose();
    const std::vector<int>& ChannelsOf(const AnimationClip& clip) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::uint64_t controllerStamp_ = 0;
    Detail::AnimatorParameterValues parameters_;
    std::vector<Detail::AnimatorLayerPlayer> layers_;
    /// Some layer runs the IK pass.
    bool ikPass_ = false;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Scaled;

    bool bound_ = false;
    Skeleton skeleton_;
    /// The skeleton found some bone when it was bound.
    bool bonesBound_ = false;
    Detail::PropertyBinding properties_;
    std::vector<float> rest_;
    std::unordered_map<const AnimationClip*, std::vector<int>> channels_;

    /// The channels of each clip, for the layers (made once: it points at this animator).
    Detail::ChannelLookup channelLookup_;

    struct AdvanceScratch {
        std::vector<Detail::EventWindow> windows;
        std::vector<EventCrossing> crossings;
        PropertyValues values;
    };
    AdvanceScratch scratch_;
    bool advancing_ = false;
    /// Every layer was AtRest with the weights of the last step, at the parameters'
    /// ConditionVersion `restVersion_`; cleared by whatever else moves a layer or a weight.
    bool restKnown_ = false;
    std::uint64_t restVersion_ = 0;
    /// scratch_.values hold what the layers' properties weigh up to now (while each layer's
    /// stay still and the weights stay as they were).
    bool propertiesHeld_ = false;
    /// What the pending pose is made of, as the last step left it. Of the parameters, only
    /// those a blend tree reads (`blendParameters_`) are kept up to date.
    Detail::AnimatorParameterValues poseParameters_;
    std::vector<int> blendParameters_;
    std::vector<float> poseLayerWeights_;
    BoneMask poseBones_{};

    Detail::IKRequest goals_[2];
    /// Which of goals_ is the pending pose's: the goals of the last step. poseFrame_ is where
    /// the model stood then.
    int poseGoals_ = 0;
    Detail::ModelFrame poseFrame_;
    struct IKReceiverSlot {
        Ref<Component> component;
        AnimatorIKReceiver* receiver = nullptr;
        /// Its IKBonesRead, asked when it was found.
        BoneMask bones{};
    };
    std::vector<IKReceiverSlot> ikReceivers_;
    /// The object's component count when the receivers were last found (−1: never).
    int ikReceiversOf_ = -1;
    /// Detail::HandleTable::ReleaseCount when the receivers were last found alive.
    std::uint64_t ikReceiversReleased_ = ~std::uint64_t{0};
    bool inIKPass_ = false;
    /// Bones handed out through BoneTransform: read from then on.
    BoneMask asked_{};
    /// The last bones read and the bones posed for them (with their ancestors), while the
    /// skeleton stays bound as it was.
    BoneMask lastRead_{};
    BoneMask lastToPose_{};
    bool toPoseKnown_ = false;
    bool registered_ = false;
};

} // namespace Engine
