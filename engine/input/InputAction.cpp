/*
 * Turns the state of device controls into the value and the "performed" reports of one action. The
 * constructor parses the bindings once, Resolve fills them with matching controls, and Strongest
 * picks among those whose groups apply at the moment of the call. Polling through IsPressed and
 * Value has the player resolve first, whereas OnControlsChanged and OnEnabled read the controls as
 * last resolved and send what they find through Report. For button actions pressed_ carries the
 * state from one change to the next, so that holding a button gives one report.
 */
#include "engine/input/InputAction.h"

#include "engine/core/Text.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/PlayerInput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Empty text gives an empty list, which Applies takes as no restriction at all.
std::vector<std::string> Groups(const std::string& text) {
    std::vector<std::string> groups;
    if (!text.empty()) {
        for (std::string& g : Split(text, ';')) {
            groups.push_back(std::move(g));
        }
    }
    return groups;
}

ControlPath ParsedPath(const std::string& text) {
    std::string error;
    // The asset was validated at load; a path that still fails binds to nothing.
    std::optional<ControlPath> path = ControlPath::Parse(text, error);
    if (path) {
        return *path;
    }
    return *ControlPath::Parse("<NPad>", error);
}

// The result indexes the array in CompositeValue. Any other text also gives 0, the index of "up",
// so the four names accepted by InputActionAsset::Validate must stay in step with this function.
int Direction(const std::string& part) {
    if (part == "down") {
        return 1;
    }
    if (part == "left") {
        return 2;
    }
    if (part == "right") {
        return 3;
    }
    return 0;
}

bool Contains(const std::vector<InputControl*>& controls, const InputControl* control) {
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

float Deadzone(float v, float min, float max) {
    const float a = std::fabs(v);
    if (a < min) {
        return 0.0f;
    }
    if (a > max) {
        return std::copysign(1.0f, v);
    }
    return std::copysign((a - min) / (max - min), v);
}

} // namespace

// The definition is held by reference and must outlive the action. Bindings start without controls
// and read as unbound until Resolve has run.
InputAction::InputAction(InputActionMap& map, const InputActionDefinition& definition)
    : map_(map), definition_(definition) {
    for (const InputBindingDefinition& b : definition_.bindings) {
        Binding binding;
        binding.composite = b.IsComposite();
        if (binding.composite) {
            for (const InputCompositePart& p : b.parts) {
                binding.parts.push_back(Part{Direction(p.part), Groups(p.groups), ParsedPath(p.path), {}});
            }
        } else {
            binding.groups = Groups(b.groups);
            binding.path = ParsedPath(b.path);
        }
        bindings_.push_back(std::move(binding));
    }
}

bool InputAction::IsEnabled() const {
    return map_.IsEnabled();
}

void InputAction::Resolve(const std::vector<InputDevice*>& devices) {
    auto find = [&devices](const ControlPath& path, std::vector<InputControl*>& out) {
        // Clearing first lets Resolve run again for a new device list without keeping old
        // pointers. The pointers do not own the controls, so they hold only while the devices keep
        // them.
        out.clear();
        for (InputDevice* device : devices) {
            if (!path.MatchesDevice(*device)) {
                continue;
            }
            for (const auto& control : device->Controls()) {
                if (path.Matches(*control)) {
                    out.push_back(control.get());
                }
            }
        }
    };
    for (Binding& binding : bindings_) {
        if (binding.composite) {
            for (Part& part : binding.parts) {
                find(part.path, part.controls);
            }
        } else {
            find(binding.path, binding.controls);
        }
    }
}

bool InputAction::Applies(const std::vector<std::string>& groups, const InputControl& control) const {
    if (groups.empty() || map_.AppliesAllBindings()) {
        return true;
    }
    const PlayerInput& player = map_.Owner().Player();
    const InputActionAsset* asset = map_.Owner().Asset();
    // On-screen controls pass through their own group whatever the current scheme is, even when
    // there is none. Any other control with groups needs a current scheme whose binding group is
    // in the list.
    if (control.Device().IsOnScreen() && asset != nullptr && !asset->onScreenGroup.empty() &&
        std::find(groups.begin(), groups.end(), asset->onScreenGroup) != groups.end()) {
        return true;
    }
    const InputControlScheme* scheme = player.Scheme();
    return scheme != nullptr && std::find(groups.begin(), groups.end(), scheme->bindingGroup) != groups.end();
}

// Only single-axis values go through the processors, in the order of the definition; vectors and
// rotations come back unchanged.
InputValue InputAction::Process(const InputValue& value) const {
    if (value.size != 1) {
        return value;
    }
    float v = value.data.x;
    for (const InputProcessorDefinition& p : definition_.processors) {
        if (p.name == "AxisDeadzone") {
            v = Deadzone(v, p.min, p.max);
        }
    }
    return InputValue::Float(v);
}

Vector2 InputAction::CompositeValue(const Binding& binding) const {
    float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (const Part& part : binding.parts) {
        for (const InputControl* control : part.controls) {
            if (Applies(part.groups, *control)) {
                // Taking the maximum keeps two keys bound to the same direction from adding up to
                // more than one key would give.
                parts[part.direction] = std::max(parts[part.direction], control->Magnitude());
            }
        }
    }
    // Opposite directions cancel out. Up and right both at 1 give (1, 1) with length 1.41, scaled
    // to about (0.71, 0.71), so diagonals are no stronger than straight directions; shorter
    // vectors keep their length.
    Vector2 v(parts[3] - parts[2], parts[0] - parts[1]);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 1.0f) {
        v /= length;
    }
    return v;
}

InputAction::Reading InputAction::Strongest() const {
    Reading best;
    auto consider = [&best](InputControl* control, const InputValue& value) {
        const float magnitude = value.size == 4 ? 0.0f : value.Magnitude();
        // The first candidate is taken even at magnitude 0, so a null control means that nothing
        // applicable is bound, not that everything is at rest. Ties keep the earlier binding.
        if (best.control == nullptr || magnitude > best.magnitude) {
            best = Reading{control, value, magnitude};
        }
    };
    for (const Binding& binding : bindings_) {
        if (binding.composite) {
            // A composite competes with its combined vector, but a reading needs one control to
            // name, so the most actuated applicable part stands for it.
            InputControl* first = nullptr;
            for (const Part& part : binding.parts) {
                for (InputControl* control : part.controls) {
                    if (Applies(part.groups, *control) &&
                        (first == nullptr || control->Magnitude() > first->Magnitude())) {
                        first = control;
                    }
                }
            }
            if (first != nullptr) {
                consider(first, InputValue::Vec2(CompositeValue(binding)));
            }
        } else {
            for (InputControl* control : binding.controls) {
                if (Applies(binding.groups, *control)) {
                    consider(control, Process(control->Value()));
                }
            }
        }
    }
    return best;
}

bool InputAction::IsPressed() const {
    if (!IsEnabled()) {
        return false;
    }
    map_.Owner().Player().EnsureResolved();
    const Reading r = Strongest();
    return r.control != nullptr && r.magnitude >= r.control->Device().PressThreshold();
}

InputValue InputAction::Value() const {
    if (!IsEnabled()) {
        return InputValue{};
    }
    map_.Owner().Player().EnsureResolved();
    return Strongest().value;
}

bool InputAction::IsBound(const InputControl& control) const {
    for (const Binding& binding : bindings_) {
        if (binding.composite) {
            for (const Part& part : binding.parts) {
                if (Contains(part.controls, &control) && Applies(part.groups, control)) {
                    return true;
                }
            }
        } else if (Contains(binding.controls, &control) && Applies(binding.groups, control)) {
            return true;
        }
    }
    return false;
}

void InputAction::Report(InputControl& control, const InputValue& value) {
    performed.Raise(InputCallbackContext(*this, control, value), definition_.name);
}

void InputAction::OnControlsChanged(const std::vector<InputControl*>& changed) {
    if (definition_.type == InputActionType::Button) {
        InputControl* trigger = nullptr;
        for (InputControl* control : changed) {
            if (IsBound(*control)) {
                trigger = control;
                break;
            }
        }
        if (trigger == nullptr) {
            return;
        }
        // The strongest binding decides, not the control that changed: releasing one of two held
        // buttons does not end the press, and pressing the second does not report again. At a
        // threshold of 0.5, the readings 0.3, 0.6, 0.8, 0.4, 0.6 give two reports, one at each
        // 0.6.
        const Reading r = Strongest();
        const float threshold = trigger->Device().PressThreshold();
        if (r.magnitude < threshold) {
            pressed_ = false;
        } else if (!pressed_) {
            // Set before the callbacks run, so that an OnDisabled they cause is not overwritten
            // afterwards.
            pressed_ = true;
            Report(*r.control, r.value);
        }
        return;
    }

    // Pass-through: every change of an applicable bound control, once per control.
    std::vector<InputControl*> reported;
    for (const Binding& binding : bindings_) {
        if (!IsEnabled()) {
            return;
        }
        if (!binding.composite) {
            for (InputControl* control : changed) {
                if (Contains(binding.controls, control) && Applies(binding.groups, *control) &&
                    !Contains(reported, control)) {
                    reported.push_back(control);
                    Report(*control, Process(control->Value()));
                    // A callback may have switched the player's map, and a disabled action must
                    // not report the remaining changes.
                    if (!IsEnabled()) {
                        return;
                    }
                }
            }
            continue;
        }
        for (InputControl* control : changed) {
            if (Contains(reported, control)) {
                continue;
            }
            const bool touches =
                std::any_of(binding.parts.begin(), binding.parts.end(), [&](const Part& part) {
                    return Contains(part.controls, control) && Applies(part.groups, *control);
                });
            if (touches) {
                reported.push_back(control);
                Report(*control, InputValue::Vec2(CompositeValue(binding)));
                // One report per composite is enough, since its value already combines all parts.
                break;
            }
        }
    }
}

void InputAction::OnEnabled() {
    const Reading r = Strongest();
    const bool actuated = r.control != nullptr && r.magnitude > 0.0f;
    if (definition_.type == InputActionType::Button) {
        const bool held = r.control != nullptr && r.magnitude >= r.control->Device().PressThreshold();
        // Taking over the held state without a report keeps a button that was down before enabling
        // from counting as a new press; it must first drop below the threshold.
        pressed_ = held;
        if (held && definition_.initialStateCheck) {
            Report(*r.control, r.value);
        }
        return;
    }
    if (definition_.initialStateCheck && actuated) {
        Report(*r.control, r.value);
    }
}

void InputAction::OnDisabled() {
    pressed_ = false;
}

} // namespace Engine
