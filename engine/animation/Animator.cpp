#include "engine/animation/Animator.h"

#include "engine/animation/AnimationEventHandlers.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine {

namespace {

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

std::string Key(const Component& c, std::string_view what) {
    const HandleId id = c.Handle();
    return Format("animator-{0}-{1}-{2}", id.index, id.generation, what);
}

} // namespace

Animator::Animator() : channelLookup_([this](const AnimationClip& clip) -> const std::vector<int>& {
                           return ChannelsOf(clip);
                       }) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
    SetController(std::move(controller));
}

Animator::~Animator() {
    ReleaseBones();
}

void Animator::OnCreate() {
    if (World* world = World::Active()) {
        Detail::AnimationSystem::For(*world).Add(*this);
        registered_ = true;
    }
}

void Animator::OnDestroy() {
    // Bones that stay keep the last pose, as if it had been written in its step. The bones are
    // under this object: when it goes they go with it, and their pose is not worked out.
    if (!GetObject().IsDestroyed()) {
        BringPoseUpToDate();
    }
    ReleaseBones();
    if (!registered_) {
        return;
    }
    if (World* world = World::Active()) {
        if (Detail::AnimationSystem* system = Detail::AnimationSystem::Find(*world)) {
            system->Remove(*this);
        }
    }
    registered_ = false;
}

// Controller -------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    BringPoseUpToDate();
    static std::uint64_t stamps = 0;
    controllerStamp_ = ++stamps;
    controller_ = std::move(controller);
    layers_.clear();
    ikPass_ = false;
    restKnown_ = false;
    bound_ = false;
    propertiesHeld_ = false;
    goals_[0] = Detail::IKRequest();
    goals_[1] = Detail::IKRequest();
    if (!controller_) {
        return;
    }
    parameters_.Reset(*controller_);
    poseParameters_ = parameters_;
    blendParameters_.clear();
    for (const AnimatorLayerDef& layer : controller_->Layers()) {
        for (const AnimatorStateDef& state : layer.states) {
            for (const int p : {state.blendTree.parameterIndex, state.blendTree.parameterYIndex}) {
                if (p >= 0 && std::find(blendParameters_.begin(), blendParameters_.end(), p) == blendParameters_.end()) {
                    blendParameters_.push_back(p);
                }
            }
        }
    }
    layers_.resize(static_cast<std::size_t>(controller_->LayerCount()));
    for (int i = 0; i < controller_->LayerCount(); ++i) {
        layers_[static_cast<std::size_t>(i)].Reset(*controller_, i);
        ikPass_ = ikPass_ || controller_->Layers()[static_cast<std::size_t>(i)].ikPass;
    }
}

void Animator::Rebind() {
    bound_ = false;
    Bind();
}

void Animator::BindSkeleton() {
    ReleaseBones();
    skeleton_.Bind(GetObject());
    bonesBound_ = skeleton_.AnyBound();
    toPoseKnown_ = false;
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        if (Transform* bone = skeleton_.BoneTransform(static_cast<HumanBone>(b))) {
            bone->SetPoseSource(this);
        }
    }
}

void Animator::ReleaseBones() {
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        Transform* bone = skeleton_.BoneTransform(static_cast<HumanBone>(b));
        if (bone != nullptr && bone->GetPoseSource() == this) {
            bone->SetPoseSource(nullptr);
        }
    }
}

void Animator::Bind() {
    // The pending pose belongs to the bones found before.
    BringPoseUpToDate();
    bound_ = true;
    propertiesHeld_ = false;
    BindSkeleton();
    properties_.Clear();
    channels_.clear();
    rest_.clear();
    if (!controller_) {
        return;
    }
    std::size_t mostEvents = 0;
    const auto bindClip = [this, &mostEvents](const std::shared_ptr<AnimationClip>& clip) {
        if (!clip || channels_.count(clip.get()) != 0) {
            return;
        }
        mostEvents = std::max(mostEvents, clip->Events().size());
        std::vector<int> bound;
        for (const AnimationPropertyTrack& track : clip->PropertyTracks()) {
            bound.push_back(properties_.Bind(GetObject(), track.path, track.property));
        }
        channels_.emplace(clip.get(), std::move(bound));
    };
    for (const AnimatorLayerDef& layer : controller_->Layers()) {
        for (const AnimatorStateDef& state : layer.states) {
            bindClip(state.clip);
            for (const BlendTreeChild& child : state.blendTree.children) {
                bindClip(child.clip);
            }
        }
    }
    for (int c = 0; c < properties_.Count(); ++c) {
        rest_.push_back(properties_.Rest(c));
    }
    for (Detail::AnimatorLayerPlayer& layer : layers_) {
        layer.ForgetSample();
    }
    // A layer's step gives at most two event windows (its state's and, in a cross-fade, the
    // next one's), and a window crosses each event of its clip about once: sized from the
    // controller here, the first events crossed in play allocate nothing.
    scratch_.windows.reserve(2 * layers_.size());
    scratch_.crossings.reserve(2 * layers_.size() * mostEvents);
}

const std::vector<int>& Animator::ChannelsOf(const AnimationClip& clip) const {
    static const std::vector<int> none;
    const auto it = channels_.find(&clip);
    return it == channels_.end() ? none : it->second;
}

// Parameters -------------------------------------------------------------------------------------

int Animator::Find(int hash, std::string_view name, AnimatorParameterType type, const char* action) const {
    // The players set and read parameters many times a frame: the found parameter of the type
    // asked for returns here, before anything the warnings need.
    if (controller_) {
        const int index = controller_->FindParameter(hash);
        if (index >= 0 && controller_->Parameters()[static_cast<std::size_t>(index)].type == type) {
            return index;
        }
    }
    return FindOrWarn(hash, name, type, action);
}

int Animator::FindOrWarn(int hash, std::string_view name, AnimatorParameterType type, const char* action) const {
    if (!controller_) {
        Log::WarningOnce(
            Key(*this, "no-controller"),
            Format("[Animator] {0}: no controller to {1} a parameter of", GetObject().Name(), action));
        return -1;
    }
    const int index = controller_->FindParameter(hash);
    if (index < 0) {
        const std::string what = name.empty() ? Format("with hash {0}", hash) : Format("named \"{0}\"", name);
        Log::WarningOnce(Key(*this, Format("param-{0}", hash)),
                         Format("[Animator] {0}: no parameter {1} in {2}", GetObject().Name(), what,
                                controller_->ControllerName()));
        return -1;
    }
    const AnimatorParameterDef& p = controller_->Parameters()[static_cast<std::size_t>(index)];
    const bool boolLike = type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger &&
                          std::string_view(action) == "read";
    if (p.type != type && !boolLike) {
        Log::WarningOnce(Key(*this, Format("type-{0}-{1}", hash, action)),
                         Format("[Animator] {0}: cannot {1} the {2} parameter \"{3}\" as a {4}",
                                GetObject().Name(), action, EnumName(p.type), p.name, EnumName(type)));
        return -1;
    }
    return index;
}

int Animator::ParameterCount() const {
    return controller_ ? controller_->ParameterCount() : 0;
}

const AnimatorParameterDef* Animator::ParameterAt(int index) const {
    if (!controller_ || index < 0 || index >= controller_->ParameterCount()) {
        return nullptr;
    }
    return &controller_->Parameters()[static_cast<std::size_t>(index)];
}

bool Animator::HasParameter(int hash) const {
    return controller_ && controller_->FindParameter(hash) >= 0;
}

void Animator::SetFloat(int hash, float value) {
    SetFloatNamed(hash, {}, value);
}

void Animator::SetFloat(std::string_view name, float value) {
    SetFloatNamed(Hash(name), name, value);
}

int Animator::ParameterIndex(int hash, AnimatorParameterType type) const {
    if (!controller_) {
        return -1;
    }
    const int index = controller_->FindParameter(hash);
    return index >= 0 && controller_->Parameters()[static_cast<std::size_t>(index)].type == type ? index : -1;
}

void Animator::SetFloatNamed(int hash, std::string_view name, float value) {
    if (const int index = Find(hash, name, AnimatorParameterType::Float, "set"); index >= 0) {
        SetFloatAt(index, value);
    }
}

void Animator::RefuseNonFiniteFloat(int index) {
    const AnimatorParameterDef& p = controller_->Parameters()[static_cast<std::size_t>(index)];
    Log::ErrorOnce(Key(*this, Format("nonfinite-{0}", p.hash)),
                   Format("[Animator] {0}: refused a non-finite value for \"{1}\"", GetObject().Name(), p.name));
}

void Animator::SetInt(int hash, int value) {
    if (const int index = Find(hash, {}, AnimatorParameterType::Int, "set"); index >= 0) {
        parameters_.SetInt(index, value);
    }
}

void Animator::SetInt(std::string_view name, int value) {
    if (const int index = Find(Hash(name), name, AnimatorParameterType::Int, "set"); index >= 0) {
        parameters_.SetInt(index, value);
    }
}

void Animator::SetBool(int hash, bool value) {
    if (const int index = Find(hash, {}, AnimatorParameterType::Bool, "set"); index >= 0) {
        parameters_.SetBool(index, value);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int index = Find(Hash(name), name, AnimatorParameterType::Bool, "set"); index >= 0) {
        parameters_.SetBool(index, value);
    }
}

bool Animator::SetTrigger(int hash) {
    return SetTriggerNamed(hash, {});
}

bool Animator::SetTrigger(std::string_view name) {
    return SetTriggerNamed(Hash(name), name);
}

bool Animator::SetTriggerNamed(int hash, std::string_view name) {
    const int index = Find(hash, name, AnimatorParameterType::Trigger, "set");
    if (index < 0 || !IsEnabledInTree()) {
        return false;
    }
    parameters_.SetBool(index, true);
    return true;
}

void Animator::ResetTrigger(int hash) {
    if (const int index = Find(hash, {}, AnimatorParameterType::Trigger, "reset"); index >= 0) {
        parameters_.SetBool(index, false);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int index = Find(Hash(name), name, AnimatorParameterType::Trigger, "reset"); index >= 0) {
        parameters_.SetBool(index, false);
    }
}

float Animator::GetFloat(int hash) const {
    const int index = Find(hash, {}, AnimatorParameterType::Float, "read");
    return index >= 0 ? parameters_.Float(index) : 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = Find(Hash(name), name, AnimatorParameterType::Float, "read");
    return index >= 0 ? parameters_.Float(index) : 0.0f;
}

int Animator::GetInt(int hash) const {
    const int index = Find(hash, {}, AnimatorParameterType::Int, "read");
    return index >= 0 ? parameters_.Int(index) : 0;
}

int Animator::GetInt(std::string_view name) const {
    const int index = Find(Hash(name), name, AnimatorParameterType::Int, "read");
    return index >= 0 ? parameters_.Int(index) : 0;
}

bool Animator::GetBool(int hash) const {
    const int index = Find(hash, {}, AnimatorParameterType::Bool, "read");
    return index >= 0 && parameters_.Bool(index);
}

bool Animator::GetBool(std::string_view name) const {
    const int index = Find(Hash(name), name, AnimatorParameterType::Bool, "read");
    return index >= 0 && parameters_.Bool(index);
}

// Layers and playback ------------------------------------------------------------------------------

const Detail::AnimatorLayerPlayer* Animator::Layer(int layer) const {
    if (layer < 0 || layer >= LayerCount()) {
        if (controller_) {
            Log::WarningOnce(Key(*this, Format("layer-{0}", layer)),
                             Format("[Animator] {0}: no layer {1} in {2}", GetObject().Name(), layer,
                                    controller_->ControllerName()));
        }
        return nullptr;
    }
    return &layers_[static_cast<std::size_t>(layer)];
}

int Animator::LayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

float Animator::LayerWeight(int layer) const {
    const Detail::AnimatorLayerPlayer* l = Layer(layer);
    return l != nullptr ? l->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (Layer(layer) == nullptr) {
        return;
    }
    if (!std::isfinite(weight)) {
        Log::ErrorOnce(Key(*this, "layer-weight-nonfinite"),
                       Format("[Animator] {0}: refused a non-finite layer weight", GetObject().Name()));
        return;
    }
    float& w = layers_[static_cast<std::size_t>(layer)].weight;
    const float clamped = Clamp01(weight);
    if (std::bit_cast<std::uint32_t>(clamped) != std::bit_cast<std::uint32_t>(w)) {
        restKnown_ = false;
    }
    w = clamped;
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::ErrorOnce(
            Key(*this, "speed"),
            Format("[Animator] {0}: refused the speed {1}; it must be 0 or more", GetObject().Name(), speed));
        return;
    }
    speed_ = speed;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (Layer(layer) == nullptr) {
        return false;
    }
    const int index = controller_->FindState(layer, Hash(state));
    if (index < 0 || !std::isfinite(normalizedTime)) {
        Log::WarningOnce(
            Key(*this, Format("play-{0}", Hash(state))),
            Format("[Animator] {0}: no state \"{1}\" on layer {2}", GetObject().Name(), state, layer));
        return false;
    }
    // The pending pose is of the playheads this moves.
    BringPoseUpToDate();
    restKnown_ = false;
    layers_[static_cast<std::size_t>(layer)].Play(index, std::max(0.0f, normalizedTime));
    return true;
}

// State queries ----------------------------------------------------------------------------------

AnimatorStateInfo Animator::StateInfo(const Detail::AnimatorLayerPlayer& layer, int state,
                                      double time) const {
    AnimatorStateInfo info;
    if (state < 0) {
        return info;
    }
    const AnimatorStateDef& def = layer.Def().states[static_cast<std::size_t>(state)];
    info.fullPathHash = def.fullPathHash;
    info.nameHash = def.nameHash;
    info.normalizedTime = static_cast<float>(time);
    info.length = layer.MotionLength(state, parameters_);
    info.speed = layer.StateSpeed(state, parameters_);
    info.loop = def.clip ? def.clip->Loops()
                         : (!def.blendTree.Empty() && def.blendTree.children.front().clip->Loops());
    return info;
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    const Detail::AnimatorLayerPlayer* l = Layer(layer);
    return l != nullptr ? StateInfo(*l, l->CurrentState(), l->CurrentTime()) : AnimatorStateInfo();
}

AnimatorStateInfo Animator::NextState(int layer) const {
    const Detail::AnimatorLayerPlayer* l = Layer(layer);
    return l != nullptr && l->InTransition() ? StateInfo(*l, l->NextState(), l->NextTime())
                                             : AnimatorStateInfo();
}

AnimatorTransitionInfo Animator::CurrentTransition(int layer) const {
    AnimatorTransitionInfo info;
    const Detail::AnimatorLayerPlayer* l = Layer(layer);
    if (l == nullptr || !l->InTransition()) {
        return info;
    }
    info.nameHash = l->Transition()->nameHash;
    info.normalizedTime = l->TransitionProgress();
    info.duration = l->Transition()->duration;
    return info;
}

const std::string& Animator::CurrentStateName(int layer) const {
    const Detail::AnimatorLayerPlayer* l = Layer(layer);
    if (l == nullptr || l->CurrentState() < 0) {
        return EmptyName();
    }
    return l->Def().states[static_cast<std::size_t>(l->CurrentState())].name;
}

const std::string& Animator::CurrentTransitionName(int layer) const {
    const Detail::AnimatorLayerPlayer* l = Layer(layer);
    return l != nullptr && l->InTransition() ? l->Transition()->name : EmptyName();
}

// Bones and IK -----------------------------------------------------------------------------------

void Animator::EnsureBound() {
    if (!bound_) {
        Bind();
    } else if (!skeleton_.AnyBound()) {
        // Asked before the model's bones were built: look again.
        BindSkeleton();
    }
}

Transform* Animator::BoneTransform(HumanBone bone) {
    EnsureBound();
    const int index = static_cast<int>(bone);
    if (index >= 0 && index < HUMAN_BONE_COUNT) {
        asked_[index] = true;
    }
    return skeleton_.BoneTransform(bone);
}

std::optional<Vector3> Animator::RestBonePosition(HumanBone bone) {
    const std::optional<Vector3> inModel = RestBonePositionInModel(bone);
    return inModel ? std::optional<Vector3>(GetTransform().TransformPoint(*inModel)) : std::nullopt;
}

std::optional<Vector3> Animator::RestBonePositionBinding(HumanBone bone) {
    EnsureBound();
    if (skeleton_.Bone(bone) == nullptr) {
        return std::nullopt;
    }
    return skeleton_.RestPositionInModel(bone);
}

const Skeleton& Animator::GetSkeleton() {
    BoneTransform(HumanBone::Hips);
    asked_.fill(true); // every bone is in reach
    return skeleton_;
}

void Animator::RefuseGoalOutsideThePass() {
    Log::WarningOnce(Key(*this, "ik-outside"),
                     Format("[Animator] {0}: IK goals are set inside OnIKPass only", GetObject().Name()));
}

void Animator::SetIKGoal(AvatarIKGoal goal, const Vector3& position, const Quaternion& rotation,
                         float positionWeight, float rotationWeight) {
    if (!inIKPass_) {
        RefuseGoalOutsideThePass();
        return;
    }
    if (!IsFinite(position) || !IsFinite(rotation) || !std::isfinite(positionWeight) ||
        !std::isfinite(rotationWeight)) {
        return;
    }
    Detail::IKGoal& g = PassGoals().hands[goal == AvatarIKGoal::LeftHand ? 0 : 1];
    g.position = position;
    g.rotation = glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : IDENTITY_ROTATION;
    g.positionWeight = Clamp01(positionWeight);
    g.rotationWeight = Clamp01(rotationWeight);
}

// The frame ------------------------------------------------------------------------------------------

void Animator::StepFrame(const Clock& clock) {
    Advance(updateMode_ == AnimatorUpdateMode::Scaled ? clock.DeltaTime() : clock.UnscaledDeltaTime());
}

void Animator::Advance(float seconds) {
    if (!controller_ || !std::isfinite(seconds)) {
        return;
    }
    const float step = seconds * speed_;
    if (!(step > 0.0f)) {
        return;
    }
    if (!bound_) {
        Bind();
    }
    if (AdvanceAtRest(step)) {
        return;
    }
    AdvanceFully(step);
}

void Animator::AdvanceFully(float step) {
    // Handlers may swap the controller; its states stay alive until this step ends.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // Transitions and the layers' own steps change what rests.
    restKnown_ = false;

    for (std::size_t l = 0; l < layers_.size(); ++l) {
        Detail::AnimatorLayerPlayer& layer = layers_[l];
        if (const AnimatorTransitionDef* t = layer.ChooseTransition(parameters_)) {
            if (layer.InTransition() && PosePending() && l < poseLayerWeights_.size() &&
                poseLayerWeights_[l] > 0.0f) {
                // An interrupted cross-fade fades out this layer's pose of the last step, which
                // nobody has read: it is sampled now, from the playheads as that step left them.
                layer.SampleBones(poseParameters_, poseBones_);
            }
            layer.Start(*t, parameters_);
        }
    }
    // A pose nobody read is not written: the one of this step replaces it, with its own IK.
    SetPosePending(false);
    if (PoseGoals().Any()) {
        PoseGoals().ClearWeights();
    }
    // Scratch kept between frames, so that a frame allocates nothing. A handler may step this
    // animator again by hand, so a nested call has its own.
    std::unique_ptr<AdvanceScratch> nested;
    AdvanceScratch& scratch = advancing_ ? *(nested = std::make_unique<AdvanceScratch>()) : scratch_;
    const bool outermost = !advancing_;
    advancing_ = true;
    struct Leave {
        bool& flag;
        bool outermost;
        ~Leave() {
            if (outermost) {
                flag = false;
            }
        }
    } leave{advancing_, outermost};
    // The crossings of every layer, in layer order; a layer without weight fires nothing (layer 0
    // always counts).
    std::vector<Detail::EventWindow>& windows = scratch.windows;
    windows.clear();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const std::size_t before = windows.size();
        layers_[l].Advance(step, parameters_, windows);
        if (l > 0 && layers_[l].weight <= 0.0f) {
            windows.resize(before);
        }
    }

    // The pose waits for its first reader; the properties are written now.
    if (ikPass_) {
        RefreshIKReceivers();
    }
    poseBones_ = BonesToPose();
    // Of the parameters only the blend trees' reach the pose.
    for (const int p : blendParameters_) {
        poseParameters_.CopyValue(p, parameters_);
    }
    bool weightsKept = poseLayerWeights_.size() == layers_.size();
    poseLayerWeights_.resize(layers_.size());
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const float w = l == 0 ? 1.0f : layers_[l].weight;
        weightsKept = weightsKept && std::bit_cast<std::uint32_t>(w) == std::bit_cast<std::uint32_t>(poseLayerWeights_[l]);
        poseLayerWeights_[l] = w;
    }
    // A model's skeleton animates no property: then there is nothing to weigh or write.
    const bool properties = !rest_.empty();
    if (properties) {
        WriteProperties(scratch.values, outermost, weightsKept);
    }
    SetPosePending(skeleton_.PoseOutOfDate());

    if (!windows.empty()) {
        FireEvents(windows, scratch.crossings);
    }
    if (IsDestroyed() || !IsEnabledInTree()) {
        return;
    }
    // Event handlers and property setters run game code, which may add or remove receivers.
    RunIK(!windows.empty() || properties);
}

bool Animator::AdvanceAtRest(float step) {
    // Nearly every step of a match is this one: the labels hidden, the players in their
    // locomotion with no trigger set. It does what the whole step does, to the bit, without the
    // transitions' search, the events' windows and the weights' bookkeeping: no event,
    // transition or change of weight can come of it, and the properties are those of the last
    // step.
    if (advancing_ || (!rest_.empty() && !propertiesHeld_) || poseLayerWeights_.size() != layers_.size()) {
        return false;
    }
    // Once every layer was found at rest, it stays so until a parameter a condition reads
    // changes, a layer's weight changes, or its playheads move otherwise (Play, a transition,
    // a new controller): only then are the layers asked again.
    const std::uint64_t version = parameters_.ConditionVersion();
    if (!restKnown_ || version != restVersion_) {
        for (std::size_t l = 0; l < layers_.size(); ++l) {
            const float w = l == 0 ? 1.0f : layers_[l].weight;
            if (std::bit_cast<std::uint32_t>(w) != std::bit_cast<std::uint32_t>(poseLayerWeights_[l]) ||
                !layers_[l].AtRest(parameters_)) {
                return false;
            }
        }
        restKnown_ = true;
        restVersion_ = version;
    }
    for (Detail::AnimatorLayerPlayer& layer : layers_) {
        layer.AdvanceAtRest(step, parameters_);
    }
    const bool properties = !rest_.empty();
    if (!ikPass_ && !bonesBound_) {
        // No pose and no IK (a label): the kept values are written again, as game code may
        // have changed an animated property since.
        if (properties) {
            properties_.ApplyAgain(scratch_.values);
        }
        return true;
    }
    // A pose still pending from the last step has its bones marked yet: nothing read or wrote
    // one since (either would have written the pose), and nothing up to the marking below reads
    // a bone unless a property setter runs game code.
    const bool stillMarked = PosePending() && !properties;
    // The pose of this step replaces the one nobody read, in the whole step's order.
    SetPosePending(false);
    if (PoseGoals().Any()) {
        PoseGoals().ClearWeights();
    }
    if (ikPass_) {
        RefreshIKReceivers();
    }
    poseBones_ = BonesToPose();
    for (const int p : blendParameters_) {
        poseParameters_.CopyValue(p, parameters_);
    }
    if (properties) {
        properties_.ApplyAgain(scratch_.values);
    }
    SetPosePending(stillMarked || skeleton_.PoseOutOfDate());
    if (IsDestroyed() || !IsEnabledInTree()) {
        return true;
    }
    RunIK(properties);
    return true;
}

void Animator::WriteProperties(PropertyValues& values, bool outermost, bool weightsKept) {
    // A label showing or hiding weighs the same values every step: they are written again (an
    // animated property is the animator's every step), not weighed again.
    bool held = outermost && weightsKept && propertiesHeld_;
    for (std::size_t l = 0; l < layers_.size() && held; ++l) {
        held = poseLayerWeights_[l] <= 0.0f || layers_[l].PropertiesStill();
    }
    propertiesHeld_ = outermost;
    if (held) {
        properties_.ApplyAgain(values);
        return;
    }
    values.Reset(rest_.size());
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const float w = poseLayerWeights_[l];
        if (w <= 0.0f) {
            continue;
        }
        const Detail::AnimatorLayerPlayer::Output& out = layers_[l].SampleProperties(parameters_, channelLookup_, rest_);
        for (std::size_t c = 0; c < values.values.size() && c < out.properties.weights.size(); ++c) {
            if (out.properties.weights[c] > 0.0f) {
                const float lower = values.weights[c] > 0.0f ? values.values[c] : rest_[c];
                values.values[c] = lower + (out.properties.values[c] - lower) * w;
                values.weights[c] = 1.0f;
            }
        }
    }
    properties_.Apply(values);
}

void Animator::WritePose() {
    if (!controller_ || poseLayerWeights_.size() != layers_.size()) {
        return;
    }
    BonePose pose;
    BoneMask posed{};
    bool anyBones = false;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const float w = poseLayerWeights_[l];
        if (w <= 0.0f) {
            continue;
        }
        const Detail::AnimatorLayerPlayer::Output& out = layers_[l].SampleBones(poseParameters_, poseBones_);
        if (out.hasBones) {
            const BoneMask mask = CommonBones(layers_[l].Def().boneMask, poseBones_);
            JoinBones(posed, mask);
            BlendPose(pose, out.bones, w, mask);
            anyBones = true;
        }
    }
    if (anyBones) {
        skeleton_.Apply(pose, posed);
    }
    if (PoseGoals().Any()) {
        Detail::SolveIK(skeleton_, PoseGoals(), GetTransform(), poseFrame_);
    }
}

void Animator::FireEvents(const std::vector<Detail::EventWindow>& windows, std::vector<EventCrossing>& crossings) {
    using Crossing = EventCrossing;
    crossings.clear();
    for (const Detail::EventWindow& w : windows) {
        const double span = w.to - w.from;
        const bool loops = w.clip->Loops();
        for (const AnimationEvent& e : w.clip->Events()) {
            const double at = e.normalizedTime;
            const double firstLoop = loops ? std::floor(w.from) : 0.0;
            const double lastLoop = loops ? std::floor(w.to) : 0.0;
            for (double k = firstLoop; k <= lastLoop; k += 1.0) {
                const double x = k + at;
                const bool after = x > w.from || (w.fromIncluded && x == w.from);
                if (after && x <= w.to) {
                    crossings.push_back(Crossing{span > 0.0 ? (x - w.from) / span : 0.0, &e});
                }
            }
        }
    }
    if (crossings.empty()) {
        return;
    }
    // In the order they were crossed within the frame; ties keep layer and clip order.
    // Insertion keeps ties in order and needs no buffer (a frame crosses few events).
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        const Crossing c = crossings[i];
        std::size_t j = i;
        for (; j > 0 && c.fraction < crossings[j - 1].fraction; --j) {
            crossings[j] = crossings[j - 1];
        }
        crossings[j] = c;
    }
    for (const Crossing& c : crossings) {
        if (IsDestroyed() || !IsEnabledInTree()) {
            return;
        }
        const AnimationEvent event = *c.event;
        if (AnimationEventHandlers::Dispatch(GetObject(), event) == 0) {
            Log::WarningOnce(Key(*this, "event-" + event.function),
                             Format("[Animator] {0}: nothing handles the animation event \"{1}\"",
                                    GetObject().Name(), event.function));
        }
    }
}

void Animator::RefreshIKReceivers() {
    // The receivers are found again only when the object's components changed (one added, or
    // one gone); handles, since a hook may destroy a receiver.
    // While no handle at all was released, every receiver found is alive.
    const Object& object = GetObject();
    const std::uint64_t released = Detail::HandleTable::ReleaseCount();
    bool stale = ikReceiversOf_ != object.ComponentCount();
    if (!stale && released == ikReceiversReleased_) {
        return;
    }
    for (const IKReceiverSlot& slot : ikReceivers_) {
        stale = stale || !slot.component.IsAlive();
    }
    ikReceiversReleased_ = released;
    if (!stale) {
        return;
    }
    ikReceivers_.clear();
    ikReceiversOf_ = object.ComponentCount();
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        auto* receiver = c != nullptr && !c->IsDestroyed() ? dynamic_cast<AnimatorIKReceiver*>(c) : nullptr;
        if (receiver != nullptr) {
            ikReceivers_.push_back({Ref<Component>(c), receiver, receiver->IKBonesRead()});
        }
    }
}

BoneMask Animator::BonesToPose() {
    const World* world = World::Active();
    if (world == nullptr || world->FramesDrawn()) {
        return AllBones();
    }
    // Nothing draws: the bones something reads, and those above them. A pose does not depend
    // on the bones' earlier values, so a bone that becomes read later is posed right from then.
    if (!bonesBound_) {
        return {}; // no bone to pose
    }
    BoneMask read = skeleton_.BonesReadBelow();
    JoinBones(read, asked_);
    if (ikPass_) {
        for (const IKReceiverSlot& slot : ikReceivers_) {
            const Component* c = slot.component.Get();
            if (c == nullptr || !c->IsEnabledInTree()) {
                continue;
            }
            JoinBones(read, slot.bones);
        }
    }
    if (!toPoseKnown_ || read != lastRead_) {
        lastRead_ = read;
        lastToPose_ = skeleton_.WithAncestors(read);
        toPoseKnown_ = true;
    }
    return lastToPose_;
}

void Animator::RunIK(bool refresh) {
    if (!ikPass_) {
        return;
    }
    // Outside a pass the goals are empty (they are set inside one only, and cleared at its end):
    // only a pass started from inside another finds some.
    if (inIKPass_) {
        PassGoals().ClearWeights();
    }
    if (refresh) {
        RefreshIKReceivers();
    }
    inIKPass_ = true;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        if (!layers_[l].Def().ikPass || (l > 0 && layers_[l].weight <= 0.0f)) {
            continue;
        }
        for (const IKReceiverSlot& slot : ikReceivers_) {
            Component* c = slot.component.Get();
            if (c == nullptr || !c->IsEnabledInTree() || IsDestroyed()) {
                continue;
            }
            try {
                slot.receiver->OnIKPass(*this, static_cast<int>(l));
            } catch (const std::exception& e) {
                Log::Error("[{0}] OnIKPass on {1} threw: {2}", ShortTypeName(typeid(*c)), c->Name(),
                           e.what());
            } catch (...) {
                Log::Error("[{0}] OnIKPass on {1} threw", ShortTypeName(typeid(*c)), c->Name());
            }
        }
    }
    inIKPass_ = false;
    // Outside a pass the pass's goals are empty: a pass that leaves none leaves them so, and
    // one that leaves some hands them to the pose, whose goals of the step before were
    // cleared at this step's start.
    if (PassGoals().Any() && IsDestroyed()) {
        PassGoals().ClearWeights();
    } else if (PassGoals().Any()) {
        // The solve waits for the pose, with the model where it stands now: the goals are points
        // of this moment's world, and the model moves on before anyone reads the bones.
        poseGoals_ ^= 1;
        const Transform& model = GetObject().GetTransform();
        poseFrame_ = Detail::ModelFrame{model.Position(), model.Rotation(), model.LossyScale()};
        if (!PosePending()) {
            // A receiver read the bones during the pass, and that wrote the pose without it.
            Detail::SolveIK(skeleton_, PoseGoals(), model, poseFrame_);
        }
    }
}

} // namespace Engine
