#pragma once
/// The input-actions asset: action maps of named actions with their bindings, and the control
/// schemes that group bindings by device. One JSON data asset ("$type": "InputActionAsset"):
///
///     {"$type": "InputActionAsset", "name": "engine", "version": 1, "pressThreshold": 0.5,
///      "defaultMap": "UI", "onScreenGroup": "Touch",
///      "controlSchemes": [{"name": "Gamepad", "bindingGroup": "Gamepad",
///                          "devices": [{"path": "<Gamepad>", "optional": false}]}],
///      "maps": [{"name": "MatchEngine", "actions": [
///          {"name": "Move", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
///              {"path": "<Gamepad>/leftStick", "groups": "Gamepad"},
///              {"name": "Arrows", "composite": "Dpad", "parts": [
///                  {"part": "up", "path": "<Keyboard>/upArrow", "groups": "Keyboard&Mouse"}, ...]}]},
///          {"name": "Left", "type": "Button", "processors": [{"name": "AxisDeadzone", "min": 0.2, "max":
///          0.95}],
///           "bindings": [...]}]}]}
///
/// Groups are binding-group names separated by ";"; a binding without groups applies under every
/// scheme. The asset is shared and never changed once loaded: every joined player builds its own
/// actions from it (InputActions).

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/EnumNames.h"
#include "engine/input/InputValue.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// How an action reports "performed": a pass-through action on every change of a bound
/// control (the return to 0 included), a button action when it is pressed (never on release).
enum class InputActionType { PassThrough, Button };

} // namespace Engine

template <> struct Engine::EnumInfo<Engine::InputActionType> {
    using E = Engine::InputActionType;
    static constexpr std::array MEMBERS{std::pair{E::PassThrough, std::string_view("PassThrough")},
                                        std::pair{E::Button, std::string_view("Button")}};
};

template <> struct Engine::EnumInfo<Engine::InputControlType> {
    using E = Engine::InputControlType;
    static constexpr std::array MEMBERS{std::pair{E::Any, std::string_view("Any")},
                                        std::pair{E::Button, std::string_view("Button")},
                                        std::pair{E::Vector2, std::string_view("Vector2")},
                                        std::pair{E::Vector3, std::string_view("Vector3")},
                                        std::pair{E::Quaternion, std::string_view("Quaternion")}};
};

namespace Engine {

/// One part of a composite: "up", "down", "left" or "right". A part may appear several times;
/// its value is the largest of its bindings.
struct InputCompositePart {
    std::string part;
    std::string path;
    std::string groups;

    void Describe(AssetFields& f);
};

/// A control path, or a composite ("Dpad", "2DVector") of parts.
struct InputBindingDefinition {
    std::string name;
    std::string path;
    std::string groups;
    std::string composite;
    std::vector<InputCompositePart> parts;

    bool IsComposite() const { return !composite.empty(); }
    void Describe(AssetFields& f);
};

/// "AxisDeadzone": values below `min` read 0, above `max` read 1, rescaled in between (sign kept).
struct InputProcessorDefinition {
    std::string name;
    float min = 0.2f;
    float max = 0.95f;

    void Describe(AssetFields& f);
};

struct InputActionDefinition {
    std::string name;
    InputActionType type = InputActionType::PassThrough;
    InputControlType expectedControlType = InputControlType::Any;
    /// Reports the bound control's current state once when the action becomes enabled.
    bool initialStateCheck = false;
    std::vector<InputProcessorDefinition> processors;
    std::vector<InputBindingDefinition> bindings;

    void Describe(AssetFields& f);
};

struct InputActionMapDefinition {
    std::string name;
    std::vector<InputActionDefinition> actions;

    const InputActionDefinition* FindAction(std::string_view actionName) const;
    void Describe(AssetFields& f);
};

struct InputSchemeDevice {
    /// A whole device: "<Keyboard>".
    std::string path;
    bool optional = false;

    void Describe(AssetFields& f);
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputSchemeDevice> devices;

    void Describe(AssetFields& f);
};

class InputActionAsset : public DataAsset {
public:
    /// The asset's own name ("engine"); DataAsset::Name() is the file's.
    std::string assetName;
    int version = 1;
    /// The value at which button actions press and controls count as pressed.
    float pressThreshold = 0.5f;
    /// The map a player starts with; the first map when empty.
    std::string defaultMap;
    /// Bindings of this group read the on-screen devices under every scheme.
    std::string onScreenGroup = "Touch";
    std::vector<InputControlScheme> controlSchemes;
    std::vector<InputActionMapDefinition> maps;

    static constexpr int VERSION = 1;

    const InputActionMapDefinition* FindMap(std::string_view mapName) const;
    const InputControlScheme* FindScheme(std::string_view schemeName) const;
    /// The map a player starts with (null when there is none).
    const InputActionMapDefinition* StartMap() const;

    /// What the field reader cannot check: the version, unique names, parsable paths of known
    /// layouts, composite kinds and parts, processors, groups that name a scheme's binding group.
    /// Empty when the asset is sound; else `where` gets the field path ("maps[0].actions[2]...").
    std::string Validate(std::string& where) const;

    void Describe(AssetFields& f) override;
};

} // namespace Engine
