/*
 * Turns authored controller data into indices and hashes that can be looked up without comparing
 * names, and refuses data that does not hold together. Create (from a definition in code) and
 * Describe (from a read asset) both fill the parameters and layers first and then run Check, which
 * validates and resolves in one pass, writing the results into the same structures. The order
 * inside Check matters: parameters come first because speeds, blend trees and conditions look them
 * up by hash, and a layer's states come before its transitions. The first fault ends the pass,
 * with the message returned and its field path left in `where`; an empty message means success.
 * The Find methods answer from what Check resolved.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine {

namespace {

// Builds one step of the field path reported with an error: "states" and 2 give "states[2]", which
// the callers join with dots into paths such as "layers[1].states[2].speed".
std::string Indexed(std::string_view field, std::size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// Which tests make sense for a parameter type. Equality is refused for floats, and a trigger can
// be tested for being set but not for being unset.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
    case AnimatorParameterType::Float:
        return mode == M::Greater || mode == M::Less;
    case AnimatorParameterType::Int:
        return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    case AnimatorParameterType::Bool:
        return mode == M::If || mode == M::IfNot;
    case AnimatorParameterType::Trigger:
        return mode == M::If;
    }
    // Reached when `type` holds a value outside the enumerators above; such a parameter fits no
    // mode.
    return false;
}

} // namespace

// Precomputes, for each child, the vectors to the other children and their squared lengths, packed
// into groups of EdgeGroup::SIZE. The groups of child i run from edgeStart[i] up to, but not
// including, edgeStart[i + 1]. Must run again whenever children are moved, added or reordered.
// With a SIZE of 4, say, and six children at distinct positions, each child has five edges in two
// groups, so edgeStart is 0, 2, 4, 6, 8, 10, 12.
void BlendTreeDef::FindEdges() {
    edges.clear();
    edgeStart.clear();
    for (std::size_t i = 0; i < children.size(); ++i) {
        edgeStart.push_back(edges.size());
        const Vector2 from = children[i].position;
        // Starting as if the last group were full makes the first edge of each child open a new
        // group, so no group mixes edges of two children. A child without edges adds no group.
        int used = EdgeGroup::SIZE;
        for (std::size_t j = 0; j < children.size(); ++j) {
            const Vector2 edge = children[j].position - from;
            const float lengthSq = Dot(edge, edge);
            // Skips the child itself and children at the same position, whose edge has no
            // direction. Written as a negated comparison so that a NaN length is skipped too.
            if (j == i || !(lengthSq > 0.0f)) {
                continue;
            }
            if (used == EdgeGroup::SIZE) {
                edges.emplace_back();
                used = 0;
            }
            edges.back().x[used] = edge.x;
            edges.back().y[used] = edge.y;
            edges.back().lengthSq[used] = lengthSq;
            ++used;
        }
    }
    // The closing entry gives the last child an end as well; a tree without children gets the
    // single entry 0.
    edgeStart.push_back(edges.size());
}

// Null when the definition fails Check, after logging the field and the reason. The half-resolved
// controller is dropped then, so a caller never receives one.
std::shared_ptr<AnimatorController> AnimatorController::Create(AnimatorControllerDef def) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::move(def.name);
    controller->parameters_ = std::move(def.parameters);
    controller->layers_ = std::move(def.layers);
    std::string where;
    const std::string error = controller->Check(where);
    if (!error.empty()) {
        Log::Error("[Animator] Controller {0}: {1}: {2}", controller->name_, where, error);
        return nullptr;
    }
    return controller;
}

int AnimatorController::FindParameter(int hash) const {
    const auto it = parameterByHash_.find(hash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The hash may be of the bare name or of the full path; on layer 0 the two are the same. The first
// state in authored order that matches wins, and a layer out of range gives -1 like an unknown
// state.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= LayerCount()) {
        return -1;
    }
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Resolves one transition in place and validates its numbers. `at` is the path of the transition
// itself, extended into `where` on failure. Needs parameterByHash_ complete and the names of the
// layer's states already checked.
std::string AnimatorController::CheckTransition(AnimatorTransitionDef& t, const AnimatorLayerDef& layer,
                                                const std::string& at, std::string& where) {
    t.nameHash = t.name.empty() ? 0 : AnimatorHash(t.name);
    t.destinationIndex = -1;
    // The search stays within the layer, so a transition cannot lead to another layer. State names
    // are unique and not empty by now, so at most one matches, and an empty destination is
    // refused.
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
        if (layer.states[s].name == t.destination) {
            t.destinationIndex = static_cast<int>(s);
        }
    }
    if (t.destinationIndex < 0) {
        where = at + ".destination";
        return "no state of layer \"" + layer.name + "\" is named \"" + t.destination + "\"";
    }
    if (!std::isfinite(t.duration) || t.duration < 0.0f) {
        where = at + ".duration";
        return "expected a cross-fade of 0 seconds or more";
    }
    // There is no upper limit, unlike for the offset: an exit time of 1.5 lies halfway through a
    // second loop. The value is checked even when hasExitTime is false.
    if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) {
        where = at + ".exitTime";
        return "expected a normalised exit time of 0 or more";
    }
    if (!std::isfinite(t.offset) || t.offset < 0.0f || t.offset > 1.0f) {
        where = at + ".offset";
        return "expected a normalised offset in [0, 1]";
    }
    // With neither, nothing would ever say when to take the transition.
    if (t.conditions.empty() && !t.hasExitTime) {
        where = at;
        return "a transition needs a condition or an exit time";
    }
    for (std::size_t c = 0; c < t.conditions.size(); ++c) {
        AnimatorCondition& condition = t.conditions[c];
        const std::string conditionAt = at + "." + Indexed("conditions", c);
        condition.parameterIndex = FindParameter(AnimatorHash(condition.parameter));
        // The hash finds the candidate and the name confirms it: a misspelt name that happens to
        // share a parameter's hash is refused instead of testing the wrong parameter.
        if (condition.parameterIndex < 0 ||
            parameters_[static_cast<std::size_t>(condition.parameterIndex)].name != condition.parameter) {
            where = conditionAt + ".parameter";
            return "no parameter is named \"" + condition.parameter + "\"";
        }
        const AnimatorParameterType type =
            parameters_[static_cast<std::size_t>(condition.parameterIndex)].type;
        if (!ModeFits(type, condition.mode)) {
            where = conditionAt + ".mode";
            return "mode " + EnumName(condition.mode) + " does not test a " + EnumName(type) + " parameter";
        }
        if (!std::isfinite(condition.threshold)) {
            where = conditionAt + ".threshold";
            return "expected a finite threshold";
        }
    }
    return {};
}

std::string AnimatorController::Check(std::string& where) {
    // Check can run again on the same object when an asset is read again, so entries from an
    // earlier pass must not count as duplicates.
    parameterByHash_.clear();
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        AnimatorParameterDef& p = parameters_[i];
        const std::string at = Indexed("parameters", i);
        if (p.name.empty()) {
            where = at + ".name";
            return "expected a name";
        }
        if (!std::isfinite(p.defaultFloat)) {
            where = at + ".defaultFloat";
            return "expected a finite value";
        }
        p.hash = AnimatorHash(p.name);
        // Lookups go by hash alone, so two different names with one hash could not be told apart;
        // they are refused just as a repeated name is, with a message that says which case it is.
        if (const auto it = parameterByHash_.find(p.hash); it != parameterByHash_.end()) {
            where = at + ".name";
            const std::string& other = parameters_[static_cast<std::size_t>(it->second)].name;
            return other == p.name ? "a second parameter named \"" + p.name + "\""
                                   : "\"" + p.name + "\" has the same hash as \"" + other + "\"";
        }
        parameterByHash_.emplace(p.hash, static_cast<int>(i));
    }
    // The index of a float parameter with exactly this name, or -1 when it is absent, has another
    // type or merely shares the hash. An empty name gives -1, since no parameter has one.
    const auto findFloat = [this](const std::string& name) {
        const int index = FindParameter(AnimatorHash(name));
        if (index < 0 || parameters_[static_cast<std::size_t>(index)].name != name ||
            parameters_[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
            return -1;
        }
        return index;
    };

    if (layers_.empty()) {
        where = "layers";
        return "expected at least one layer";
    }
    std::set<std::string> layerNames;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        AnimatorLayerDef& layer = layers_[l];
        const std::string at = Indexed("layers", l);
        // The insert runs inside the test: it fails for a name seen on an earlier layer, and is
        // skipped for an empty one.
        if (layer.name.empty() || !layerNames.insert(layer.name).second) {
            where = at + ".name";
            return layer.name.empty() ? "expected a name" : "a second layer named \"" + layer.name + "\"";
        }
        if (!std::isfinite(layer.defaultWeight) || layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f) {
            where = at + ".defaultWeight";
            return "expected a weight in [0, 1]";
        }
        // An empty mask means every bone. Otherwise the array starts all false and the loop below
        // turns on the listed bones, where a repeated bone changes nothing.
        layer.boneMask.fill(layer.mask.empty());
        for (HumanBone bone : layer.mask) {
            layer.boneMask[static_cast<std::size_t>(bone)] = true;
        }
        if (layer.states.empty()) {
            where = at + ".states";
            return "expected at least one state";
        }
        std::set<std::string> stateNames;
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            AnimatorStateDef& state = layer.states[s];
            const std::string stateAt = at + "." + Indexed("states", s);
            if (state.name.empty() || !stateNames.insert(state.name).second) {
                where = stateAt + ".name";
                return state.name.empty() ? "expected a name" : "a second state named \"" + state.name + "\"";
            }
            // State "Aim" of a layer "Upper" gets "Upper.Aim", but on layer 0 it stays "Aim".
            state.fullPath = l == 0 ? state.name : layer.name + "." + state.name;
            state.nameHash = AnimatorHash(state.name);
            state.fullPathHash = AnimatorHash(state.fullPath);
            if (!std::isfinite(state.speed) || state.speed < 0.0f) {
                where = stateAt + ".speed";
                return "expected a speed of 0 or more";
            }
            // Stays -1 when the state names no speed parameter.
            state.speedParameterIndex = -1;
            if (!state.speedParameter.empty()) {
                state.speedParameterIndex = findFloat(state.speedParameter);
                if (state.speedParameterIndex < 0) {
                    where = stateAt + ".speedParameter";
                    return "no float parameter is named \"" + state.speedParameter + "\"";
                }
            }
            BlendTreeDef& tree = state.blendTree;
            // A state with neither passes.
            if (state.clip && !tree.Empty()) {
                where = stateAt;
                return "a state plays a clip or a blend tree, not both";
            }
            if (!tree.Empty()) {
                for (std::size_t c = 0; c < tree.children.size(); ++c) {
                    if (!tree.children[c].clip) {
                        where = stateAt + ".blendTree." + Indexed("children", c) + ".clip";
                        return "expected a clip";
                    }
                }
                tree.parameterIndex = findFloat(tree.parameter);
                if (tree.parameterIndex < 0) {
                    where = stateAt + ".blendTree.parameter";
                    return "no float parameter is named \"" + tree.parameter + "\"";
                }
                tree.parameterYIndex = -1;
                if (tree.type == BlendTreeType::Freeform2D) {
                    tree.parameterYIndex = findFloat(tree.parameterY);
                    if (tree.parameterYIndex < 0) {
                        where = stateAt + ".blendTree.parameterY";
                        return "no float parameter is named \"" + tree.parameterY + "\"";
                    }
                    tree.FindEdges();
                } else {
                    // Ascending thresholds: 5, 0, 2 become 0, 2, 5, and equal ones keep their
                    // authored order. The clips move with their thresholds, so child indices refer
                    // to the sorted order from here on. The freeform branch keeps the authored
                    // order, which the edges are indexed by.
                    std::stable_sort(tree.children.begin(), tree.children.end(),
                                     [](const BlendTreeChild& a, const BlendTreeChild& b) {
                                         return a.threshold < b.threshold;
                                     });
                }
            }
        }
        // Without a named default the layer starts in its first state, which exists because an
        // empty list was refused above.
        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultStateIndex = -1;
            for (std::size_t s = 0; s < layer.states.size(); ++s) {
                if (layer.states[s].name == layer.defaultState) {
                    layer.defaultStateIndex = static_cast<int>(s);
                }
            }
            if (layer.defaultStateIndex < 0) {
                where = at + ".defaultState";
                return "no state is named \"" + layer.defaultState + "\"";
            }
        }
        // A second loop over the states, since a transition may lead to a state later in the list:
        // all names must have been found present and unique before destinations are resolved.
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            auto& transitions = layer.states[s].transitions;
            for (std::size_t t = 0; t < transitions.size(); ++t) {
                const std::string transitionAt =
                    at + "." + Indexed("states", s) + "." + Indexed("transitions", t);
                std::string error = CheckTransition(transitions[t], layer, transitionAt, where);
                if (!error.empty()) {
                    return error;
                }
            }
        }
        for (std::size_t t = 0; t < layer.anyStateTransitions.size(); ++t) {
            std::string error = CheckTransition(layer.anyStateTransitions[t], layer,
                                                at + "." + Indexed("anyStateTransitions", t), where);
            if (!error.empty()) {
                return error;
            }
        }
    }
    return {};
}

void AnimatorController::Describe(AssetFields& f) {
    DataAsset::Describe(f);
    f.Field("parameters", parameters_);
    f.Field("layers", layers_);
    // Writing skips the check, and so does a read that has already failed, whose fields may be
    // incomplete and whose first error should stand. A failed check is passed on as a failure of
    // the read, with the field path.
    if (f.IsReading() && !f.Failed()) {
        std::string where;
        const std::string error = Check(where);
        if (!error.empty()) {
            f.Fail(error, where);
        }
    }
}

} // namespace Engine
