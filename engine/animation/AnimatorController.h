#pragma once
/// Animator controllers as data: parameters, layers, states with their motions, and the
/// transitions between them. A data asset ("$type": "AnimatorController"):
///
///     {"$type": "AnimatorController",
///      "parameters": [{"name": "MoveSpeed", "type": "Float", "defaultFloat": 0.5},
///                     {"name": "Shoot_R", "type": "Trigger"}],
///      "layers": [{"name": "Base Layer", "ikPass": true, "defaultState": "Locomotion",
///                  "states": [{"name": "Locomotion", "blendTree": {"type": "Freeform2D",
///                                  "parameter": "Horizontal", "parameterY": "Vertical",
///                                  "children": [{"clip": {"$ref": "..."}, "position": [0, 1]}]}},
///                             {"name": "Shoot_R", "clip": {"$ref": "..."}, "speed": 1.2,
///                              "speedParameter": "Agility",
///                              "transitions": [{"destination": "Locomotion", "hasExitTime": true,
///                                               "exitTime": 0.9, "duration": 0.15}]}],
///                  "anyStateTransitions": [{"name": "Shoot_RTransition", "destination": "Shoot_R",
///                                           "duration": 0.1,
///                                           "conditions": [{"parameter": "Shoot_R", "mode": "If"}]}]},
///                 {"name": "Celebration", "defaultWeight": 0, "mask": ["Spine", "Chest"], ...}]}
///
/// Names are hashed with AnimatorHash: a parameter, a state and a transition are addressed by
/// the hash of their name; a state's full path is its own name on layer 0 and
/// "<layer name>.<state name>" on the other layers. Every name a condition, transition or
/// speed refers to is checked when the file loads.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorEnums.h"
#include "engine/animation/HumanBone.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/MathTypes.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    int hash = 0; // of the name, set when the controller is checked

    void Describe(AssetFields& f) {
        f.Field("name", name);
        f.Field("type", type);
        f.Field("defaultFloat", defaultFloat);
        f.Field("defaultInt", defaultInt);
        f.Field("defaultBool", defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    /// For Greater, Less, Equals and NotEqual (an int parameter compares with it rounded).
    float threshold = 0.0f;

    int parameterIndex = -1; // set when the controller is checked

    void Describe(AssetFields& f) {
        f.Field("parameter", parameter);
        f.Field("mode", mode);
        f.Field("threshold", threshold);
    }
};

struct AnimatorTransitionDef {
    /// Optional; its hash is what `Animator::CurrentTransition` reports (0 without a name).
    std::string name;
    std::string destination;
    /// All must hold.
    std::vector<AnimatorCondition> conditions;
    /// With an exit time, the transition waits until the source state's normalised time
    /// reaches `exitTime` (on a looping state below 1: each loop's crossing of it).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Cross-fade in seconds (0: at once).
    float duration = 0.1f;
    /// Normalised time the destination starts at.
    float offset = 0.0f;
    /// For "any state" transitions: whether they may restart the state they lead to.
    bool canTransitionToSelf = false;

    int destinationIndex = -1; // set when the controller is checked
    int nameHash = 0;

    void Describe(AssetFields& f) {
        f.Field("name", name);
        f.Field("destination", destination);
        f.Field("conditions", conditions);
        f.Field("hasExitTime", hasExitTime);
        f.Field("exitTime", exitTime);
        f.Field("duration", duration);
        f.Field("offset", offset);
        f.Field("canTransitionToSelf", canTransitionToSelf);
    }
};

struct BlendTreeChild {
    std::shared_ptr<AnimationClip> clip;
    /// Simple1D: where on the parameter this child has its full weight.
    float threshold = 0.0f;
    /// Freeform2D: where on (parameter, parameterY) this child has its full weight.
    Vector2 position{0.0f};

    void Describe(AssetFields& f) {
        f.Field("clip", clip);
        f.Field("threshold", threshold);
        f.Field("position", position);
    }
};

/// The children play in step: they share one normalised time, and the tree's length is the
/// mean of their lengths by weight.
struct BlendTreeDef {
    BlendTreeType type = BlendTreeType::Simple1D;
    std::string parameter;
    std::string parameterY;
    std::vector<BlendTreeChild> children;

    int parameterIndex = -1; // set when the controller is checked
    int parameterYIndex = -1;
    /// Freeform2D, set when the controller is checked: each child's edges to the other children
    /// that stand apart from it, as its weight is measured against them (every step of a moving
    /// player weighs the tree, so they are not worked out each time), four to a group: child i's
    /// are in groups edgeStart[i] up to edgeStart[i + 1]. A group's unused places hold an edge
    /// that leaves every weight as it is (a ratio of 0, a share of 1).
    struct EdgeGroup {
        static constexpr int SIZE = 4;
        alignas(16) float x[SIZE] = {0.0f, 0.0f, 0.0f, 0.0f};
        alignas(16) float y[SIZE] = {0.0f, 0.0f, 0.0f, 0.0f};
        alignas(16) float lengthSq[SIZE] = {1.0f, 1.0f, 1.0f, 1.0f};
    };
    std::vector<EdgeGroup> edges;
    std::vector<std::size_t> edgeStart;

    bool Empty() const { return children.empty(); }
    /// Fills `edges` and `edgeStart` from the children's positions.
    void FindEdges();

    void Describe(AssetFields& f) {
        f.Field("type", type);
        f.Field("parameter", parameter);
        f.Field("parameterY", parameterY);
        f.Field("children", children);
    }
};

struct AnimatorStateDef {
    std::string name;
    /// The motion: a clip, a blend tree, or neither (an empty state, 1 s long, that poses nothing).
    std::shared_ptr<AnimationClip> clip;
    BlendTreeDef blendTree;
    /// Multiplies the motion's rate (≥ 0); with `speedParameter` also by that float's value
    /// (a negative value holds the state).
    float speed = 1.0f;
    std::string speedParameter;
    /// Tried in order; the first whose conditions hold is taken.
    std::vector<AnimatorTransitionDef> transitions;

    int nameHash = 0; // set when the controller is checked
    int fullPathHash = 0;
    std::string fullPath;
    int speedParameterIndex = -1;

    void Describe(AssetFields& f) {
        f.Field("name", name);
        f.Field("clip", clip);
        f.Field("blendTree", blendTree);
        f.Field("speed", speed);
        f.Field("speedParameter", speedParameter);
        f.Field("transitions", transitions);
    }
};

struct AnimatorLayerDef {
    std::string name;
    /// The weight a new animator gives the layer; layer 0 always counts fully.
    float defaultWeight = 1.0f;
    /// The bones the layer poses over the layers below it; empty: all of them. Property channels
    /// are not masked.
    std::vector<HumanBone> mask;
    /// Whether the IK hooks run for this layer each frame (AnimatorIKReceiver).
    bool ikPass = false;
    /// Empty: the first state.
    std::string defaultState;
    std::vector<AnimatorStateDef> states;
    /// Tried before the current state's own transitions, also during a cross-fade (which they
    /// then interrupt).
    std::vector<AnimatorTransitionDef> anyStateTransitions;

    int defaultStateIndex = 0; // set when the controller is checked
    BoneMask boneMask{};

    void Describe(AssetFields& f) {
        f.Field("name", name);
        f.Field("defaultWeight", defaultWeight);
        f.Field("mask", mask);
        f.Field("ikPass", ikPass);
        f.Field("defaultState", defaultState);
        f.Field("states", states);
        f.Field("anyStateTransitions", anyStateTransitions);
    }
};

/// What a controller made in code is made of (the fields of the JSON form).
struct AnimatorControllerDef {
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;
};

class AnimatorController : public DataAsset {
public:
    AnimatorController() = default;

    /// A controller made in code; null (with the reason logged) when it is not valid.
    static std::shared_ptr<AnimatorController> Create(AnimatorControllerDef def);

    /// The file stem, or the name given in code.
    const std::string& ControllerName() const { return name_.empty() ? Name() : name_; }

    const std::vector<AnimatorParameterDef>& Parameters() const { return parameters_; }
    int ParameterCount() const { return static_cast<int>(parameters_.size()); }
    /// The index of the parameter with this name hash, or -1.
    int FindParameter(int hash) const;

    const std::vector<AnimatorLayerDef>& Layers() const { return layers_; }
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    /// The index of the layer with this name, or -1.
    int FindLayer(std::string_view name) const;
    /// The index of the state of `layer` with this name hash (or full-path hash), or -1.
    int FindState(int layer, int hash) const;

    void Describe(AssetFields& f) override;

private:
    /// Checks every reference by name and fills the derived fields; the error text, or "" when
    /// valid, with the field it concerns in `where`.
    std::string Check(std::string& where);
    std::string CheckTransition(AnimatorTransitionDef& t, const AnimatorLayerDef& layer,
                                const std::string& at, std::string& where);

    std::string name_;
    std::vector<AnimatorParameterDef> parameters_;
    std::vector<AnimatorLayerDef> layers_;
    std::unordered_map<int, int> parameterByHash_;
};

} // namespace Engine
