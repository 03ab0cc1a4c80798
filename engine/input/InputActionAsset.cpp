/*
 * Maps the input asset's structures to named fields and checks the loaded result as a whole.
 * InputActionAsset::Describe hands over the nested lists and, after a successful read, calls
 * Validate, which stops at the first problem and returns a message with the path of the offending
 * field. Validate goes through the control schemes first, because the binding groups collected
 * there are what the on-screen group and every binding are checked against. The find methods
 * return pointers into the asset's own vectors, valid as long as those vectors are not changed.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/core/Text.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputDevice.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace Engine {

namespace {

// The error messages in Validate spell these names out by hand, so a new entry has to be added
// there too. A new part also needs an index in Direction and a place in CompositeValue, both in
// InputAction.cpp.
constexpr std::array COMPOSITES{std::string_view("Dpad"), std::string_view("2DVector")};
constexpr std::array PARTS{std::string_view("up"), std::string_view("down"), std::string_view("left"),
                           std::string_view("right")};

// Builds one step of an error path: Index("maps", 0) gives "maps[0]".
std::string Index(std::string_view field, std::size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

/// False when devices of the path's layout exist here but none has such a control (a typo
/// that would bind nothing without a word). Layouts without devices here pass.
bool NamesSomeControl(const ControlPath& path) {
    // Built on the first call and kept for the rest of the program, since a large asset checks
    // many paths and the prototypes serve only to list which controls a layout has.
    static const std::vector<std::unique_ptr<InputDevice>> prototypes = [] {
        std::vector<std::unique_ptr<InputDevice>> out;
        for (const char* layout :
             {"Keyboard", "Mouse", "Gamepad", "XInputController", "Joystick", "Touchscreen"}) {
            out.push_back(InputDevice::Create(layout));
        }
        return out;
    }();
    bool layoutHasDevices = false;
    for (const auto& device : prototypes) {
        if (!path.MatchesDevice(*device)) {
            continue;
        }
        // Remembered across all prototypes, because one path can match several of them and a
        // control found on any one is enough.
        layoutHasDevices = true;
        for (const auto& control : device->Controls()) {
            if (path.Matches(*control)) {
                return true;
            }
        }
    }
    return !layoutHasDevices;
}

/// Checks one path and its groups; returns the message, empty when sound.
std::string CheckPath(const std::string& path, const std::string& groups, const std::set<std::string>& known,
                      std::string& subField) {
    // The checks run from syntax to meaning, and the later ones need the parsed path. On failure
    // subField names the field at fault, "path" or "groups", which the caller appends to its own
    // path; on success it is left untouched.
    std::string error;
    const std::optional<ControlPath> parsed = ControlPath::Parse(path, error);
    if (!parsed) {
        subField = "path";
        return error;
    }
    // A bare device such as "<Gamepad>" is right for a scheme's device list, but a binding has to
    // name something that can be read.
    if (parsed->NamesDeviceOnly()) {
        subField = "path";
        return "expected a control after the device in \"" + path + "\"";
    }
    if (!NamesSomeControl(*parsed)) {
        subField = "path";
        return "no device has a control at \"" + path + "\"";
    }
    // No groups means the binding applies under every scheme, so there is nothing to look up.
    // Otherwise each name counts: "Gamepad;Touch" fails if either one is missing from the known
    // groups.
    if (!groups.empty()) {
        for (const std::string& group : Split(groups, ';')) {
            if (!known.contains(group)) {
                subField = "groups";
                return "\"" + group + "\" is no control scheme's binding group";
            }
        }
    }
    return {};
}

} // namespace

// The quoted names are the keys of the JSON asset, here and in the other Describe methods, so
// renaming one breaks existing assets.
void InputCompositePart::Describe(AssetFields& f) {
    f.Field("part", part);
    f.Field("path", path);
    f.Field("groups", groups);
}

void InputBindingDefinition::Describe(AssetFields& f) {
    f.Field("name", name);
    f.Field("path", path);
    f.Field("groups", groups);
    f.Field("composite", composite);
    f.Field("parts", parts);
}

void InputProcessorDefinition::Describe(AssetFields& f) {
    f.Field("name", name);
    f.Field("min", min);
    f.Field("max", max);
}

void InputActionDefinition::Describe(AssetFields& f) {
    f.Field("name", name);
    f.Field("type", type);
    f.Field("expectedControlType", expectedControlType);
    f.Field("initialStateCheck", initialStateCheck);
    f.Field("processors", processors);
    f.Field("bindings", bindings);
}

// Compares names exactly and returns null when none matches. Validate rejects duplicate names
// within a map, so in a validated asset the first match is the only one.
const InputActionDefinition* InputActionMapDefinition::FindAction(std::string_view actionName) const {
    for (const InputActionDefinition& action : actions) {
        if (action.name == actionName) {
            return &action;
        }
    }
    return nullptr;
}

void InputActionMapDefinition::Describe(AssetFields& f) {
    f.Field("name", name);
    f.Field("actions", actions);
}

void InputSchemeDevice::Describe(AssetFields& f) {
    f.Field("path", path);
    f.Field("optional", optional);
}

void InputControlScheme::Describe(AssetFields& f) {
    f.Field("name", name);
    f.Field("bindingGroup", bindingGroup);
    f.Field("devices", devices);
}

const InputActionMapDefinition* InputActionAsset::FindMap(std::string_view mapName) const {
    for (const InputActionMapDefinition& map : maps) {
        if (map.name == mapName) {
            return &map;
        }
    }
    return nullptr;
}

const InputControlScheme* InputActionAsset::FindScheme(std::string_view schemeName) const {
    for (const InputControlScheme& scheme : controlSchemes) {
        if (scheme.name == schemeName) {
            return &scheme;
        }
    }
    return nullptr;
}

// A default name that matches no map gives null rather than falling back to the first map; the
// fallback is for an empty name alone.
const InputActionMapDefinition* InputActionAsset::StartMap() const {
    if (!defaultMap.empty()) {
        return FindMap(defaultMap);
    }
    return maps.empty() ? nullptr : &maps.front();
}

std::string InputActionAsset::Validate(std::string& where) const {
    if (version != VERSION) {
        where = "version";
        return "expected version " + std::to_string(VERSION) + ", got " + std::to_string(version);
    }
    // Written as a negated range so that NaN, which fails every comparison, is rejected too. Zero
    // is excluded because a control at rest would then count as pressed.
    if (!(pressThreshold > 0.0f && pressThreshold <= 1.0f)) {
        where = "pressThreshold";
        return "expected a number above 0 and at most 1";
    }
    std::set<std::string> groups;
    std::set<std::string> schemeNames;
    for (std::size_t s = 0; s < controlSchemes.size(); ++s) {
        const InputControlScheme& scheme = controlSchemes[s];
        where = Index("controlSchemes", s);
        // The insert both tests and records the name, and is skipped for an empty one. The same
        // pattern checks map and action names below.
        if (scheme.name.empty() || !schemeNames.insert(scheme.name).second) {
            where += ".name";
            return scheme.name.empty() ? "expected a name" : "a second scheme named \"" + scheme.name + "\"";
        }
        if (scheme.bindingGroup.empty()) {
            where += ".bindingGroup";
            return "expected a binding group";
        }
        // Several schemes may share a binding group, so a repeated one is no error here.
        groups.insert(scheme.bindingGroup);
        for (std::size_t d = 0; d < scheme.devices.size(); ++d) {
            std::string error;
            auto path = ControlPath::Parse(scheme.devices[d].path, error);
            // A path that fails to parse has its message in error already; one that parses but
            // names a control gets its message here. The single test below then covers both cases.
            if (path && !path->NamesDeviceOnly()) {
                error = "expected a device such as \"<Keyboard>\", got \"" + scheme.devices[d].path + "\"";
            }
            if (!error.empty()) {
                where += "." + Index("devices", d) + ".path";
                return error;
            }
        }
    }
    // Has to come after the scheme loop, which fills groups. An asset whose field still holds the
    // default "Touch" needs a scheme with that binding group; an empty string turns the check off.
    if (!onScreenGroup.empty() && !groups.contains(onScreenGroup)) {
        where = "onScreenGroup";
        return "\"" + onScreenGroup + "\" is no control scheme's binding group";
    }
    std::set<std::string> mapNames;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const InputActionMapDefinition& map = maps[m];
        const std::string mapWhere = Index("maps", m);
        if (map.name.empty() || !mapNames.insert(map.name).second) {
            where = mapWhere + ".name";
            return map.name.empty() ? "expected a name" : "a second map named \"" + map.name + "\"";
        }
        // Created anew for each map, so two maps may both have an action called "Move".
        std::set<std::string> actionNames;
        for (std::size_t a = 0; a < map.actions.size(); ++a) {
            const InputActionDefinition& action = map.actions[a];
            const std::string actionWhere = mapWhere + "." + Index("actions", a);
            if (action.name.empty() || !actionNames.insert(action.name).second) {
                where = actionWhere + ".name";
                return action.name.empty()
                           ? "expected a name"
                           : "a second action named \"" + action.name + "\" in \"" + map.name + "\"";
            }
            for (std::size_t p = 0; p < action.processors.size(); ++p) {
                const InputProcessorDefinition& processor = action.processors[p];
                where = actionWhere + "." + Index("processors", p);
                if (processor.name != "AxisDeadzone") {
                    where += ".name";
                    return "unknown processor \"" + processor.name + "\" (known: AxisDeadzone)";
                }
                // A strict min < max keeps the divisor in the deadzone rescaling above zero, and
                // the negated form rejects NaN as well.
                if (!(processor.min >= 0.0f && processor.min < processor.max && processor.max <= 1.0f)) {
                    return "expected 0 <= min < max <= 1";
                }
            }
            for (std::size_t b = 0; b < action.bindings.size(); ++b) {
                const InputBindingDefinition& binding = action.bindings[b];
                const std::string bindingWhere = actionWhere + "." + Index("bindings", b);
                std::string sub;
                if (!binding.IsComposite()) {
                    // Parts without a composite kind would be ignored when the action is built, so
                    // they are reported instead.
                    if (!binding.parts.empty()) {
                        where = bindingWhere + ".parts";
                        return "parts belong to a composite; expected \"composite\": \"Dpad\" or "
                               "\"2DVector\"";
                    }
                    const std::string error = CheckPath(binding.path, binding.groups, groups, sub);
                    if (!error.empty()) {
                        where = bindingWhere + "." + sub;
                        return error;
                    }
                    continue;
                }
                if (std::find(COMPOSITES.begin(), COMPOSITES.end(), binding.composite) == COMPOSITES.end()) {
                    where = bindingWhere + ".composite";
                    return "unknown composite \"" + binding.composite + "\" (known: Dpad, 2DVector)";
                }
                // A composite takes its controls and groups from its parts alone, so values set
                // here would have no effect. When both are set, the path is the one reported.
                if (!binding.path.empty() || !binding.groups.empty()) {
                    where = bindingWhere + (binding.path.empty() ? ".groups" : ".path");
                    return "a composite's paths and groups belong to its parts";
                }
                if (binding.parts.empty()) {
                    where = bindingWhere + ".parts";
                    return "expected at least one part";
                }
                // Neither completeness nor uniqueness is required: a direction without a part
                // reads 0, and repeated parts let several keys drive one direction.
                for (std::size_t p = 0; p < binding.parts.size(); ++p) {
                    const InputCompositePart& part = binding.parts[p];
                    const std::string partWhere = bindingWhere + "." + Index("parts", p);
                    if (std::find(PARTS.begin(), PARTS.end(), part.part) == PARTS.end()) {
                        where = partWhere + ".part";
                        return "unknown part \"" + part.part + "\" (known: up, down, left, right)";
                    }
                    const std::string error = CheckPath(part.path, part.groups, groups, sub);
                    if (!error.empty()) {
                        where = partWhere + "." + sub;
                        return error;
                    }
                }
            }
        }
    }
    // An empty name is valid and makes StartMap use the first map.
    if (!defaultMap.empty() && FindMap(defaultMap) == nullptr) {
        where = "defaultMap";
        return "no map is named \"" + defaultMap + "\"";
    }
    where.clear();
    return {};
}

void InputActionAsset::Describe(AssetFields& f) {
    DataAsset::Describe(f);
    // The key "name" fills assetName, which is separate from the name that DataAsset::Name()
    // gives.
    f.Field("name", assetName);
    f.Field("version", version);
    f.Field("pressThreshold", pressThreshold);
    f.Field("defaultMap", defaultMap);
    f.Field("onScreenGroup", onScreenGroup);
    f.Field("controlSchemes", controlSchemes);
    f.Field("maps", maps);
    // Validation runs on reading only, and not after a field has failed, so the first error is
    // kept and half-read data is not judged.
    if (f.IsReading() && !f.Failed()) {
        std::string where;
        const std::string error = Validate(where);
        if (!error.empty()) {
            f.Fail(error, where);
        }
    }
}

} // namespace Engine
