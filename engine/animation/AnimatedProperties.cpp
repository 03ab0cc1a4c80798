/*
 * Connects animated values to live objects by name. Bind turns a path and a property name into a
 * channel number, remembers the rest value and files transform channels into one group per object.
 * Apply then takes values and weights indexed by those channel numbers and writes the ones with
 * weight, transforms first and then switches and custom properties. ApplyAgain is the short way
 * for unchanged values, and rests on the switch list that the last Apply left behind. Custom
 * properties live in one registry shared by all bindings.
 */
#include "engine/animation/AnimatedProperties.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <array>

namespace Engine {

namespace {

// Channels refer to an entry by its index. Entries are replaced in place or appended, never
// removed or reordered, so a stored index stays valid.
struct CustomProperty {
    std::string name;
    AnimatedProperties::Getter get;
    AnimatedProperties::Setter set;
};

// A function-local static is constructed on the first call, so a module may register properties
// during its own static initialisation.
std::vector<CustomProperty>& Customs() {
    static std::vector<CustomProperty> customs;
    return customs;
}

// The order must match the `Kind` enum, because Bind casts an index here straight to a `Kind`. The
// transform names also have to stay in runs of three, x, y, z, for its axis arithmetic.
constexpr std::array<std::string_view, 10> BUILTIN_NAMES{
    "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localScale.x",    "localScale.y",    "localScale.z",       "active"};

int FindCustom(std::string_view name) {
    const auto& customs = Customs();
    for (std::size_t i = 0; i < customs.size(); ++i) {
        if (customs[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindBuiltin(std::string_view name) {
    for (std::size_t i = 0; i < BUILTIN_NAMES.size(); ++i) {
        if (BUILTIN_NAMES[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Descends one child name at a time: "Panel/Offside" finds "Panel" under the root, then "Offside"
// under that. An empty path gives the root itself, and a missing child ends the walk with null.
Object* FindPath(Object& root, std::string_view path) {
    Object* at = &root;
    while (!path.empty() && at != nullptr) {
        const auto slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

} // namespace

bool AnimatedProperties::Register(std::string_view name, Getter get, Setter set) {
    if (FindBuiltin(name) >= 0) {
        Log::Error("[Animator] The animated property \"{0}\" is built in and cannot be registered", name);
        return false;
    }
    if (!get || !set) {
        Log::Error("[Animator] The animated property \"{0}\" needs a getter and a setter", name);
        return false;
    }
    const int existing = FindCustom(name);
    if (existing >= 0) {
        // Replaced at the same index, so channels already bound use the new functions from their
        // next write. Their rest values are not read again.
        Customs()[existing].get = std::move(get);
        Customs()[existing].set = std::move(set);
        return true;
    }
    Customs().push_back(CustomProperty{std::string(name), std::move(get), std::move(set)});
    return true;
}

bool AnimatedProperties::IsKnown(std::string_view name) {
    return FindBuiltin(name) >= 0 || FindCustom(name) >= 0;
}

namespace Detail {

int PropertyBinding::Bind(Object& root, const std::string& path, const std::string& property) {
    std::string key = path;
    // The line break keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would
    // share a key.
    key += '\n';
    key += property;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        return it->second;
    }
    // A failure is remembered until Clear, which keeps the warning to one per pair. An object or
    // property that appears later is not found before then.
    if (failed_.count(key) != 0) {
        return -1;
    }
    Object* target = FindPath(root, path);
    const int builtin = FindBuiltin(property);
    const int custom = builtin < 0 ? FindCustom(property) : -1;
    if (target == nullptr || (builtin < 0 && custom < 0)) {
        failed_[key] = true;
        if (target == nullptr) {
            Log::Warning("[Animator] {0}: no object at \"{1}\" for the animated property {2}", root.Name(),
                         path, property);
        } else {
            Log::Warning("[Animator] {0}: unknown animated property \"{1}\"", root.Name(), property);
        }
        return -1;
    }

    Channel channel;
    channel.target = Ref<Object>(target);
    channel.kind = builtin >= 0 ? static_cast<Kind>(builtin) : Kind::Custom;
    channel.custom = custom;
    const Transform& t = target->GetTransform();
    const int index = static_cast<int>(channels_.size());
    // The nine kinds before `Active` are transform parts. They are grouped by object because
    // position, rotation and scale are each written as a whole vector.
    if (builtin >= 0 && builtin < static_cast<int>(Kind::Active)) {
        int group = -1;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            if (groups_[g].target.Get() == target) {
                group = static_cast<int>(g);
            }
        }
        if (group < 0) {
            TransformGroup made;
            made.target = Ref<Object>(target);
            // Read when the object's first transform channel is bound, even if that one is a
            // position. Angles bound later share this same rest triple.
            made.restEuler = t.LocalEulerAngles();
            groups_.push_back(made);
            group = static_cast<int>(groups_.size()) - 1;
        }
        channel.group = group;
        // For example "localEulerAngles.y" is index 4: 4 % 3 is axis 1, and 4 lies in the range 3
        // to 5, so it is an angle.
        const int axis = builtin % 3;
        TransformGroup& g = groups_[group];
        if (builtin < 3) {
            g.position[axis] = index;
            channel.rest = t.LocalPosition()[axis];
        } else if (builtin < 6) {
            g.euler[axis] = index;
            channel.rest = g.restEuler[axis];
        } else {
            g.scale[axis] = index;
            channel.rest = t.LocalScale()[axis];
        }
    } else if (channel.kind == Kind::Active) {
        channel.rest = target->IsActive() ? 1.0f : 0.0f;
    } else {
        channel.rest = Customs()[custom].get(*target);
    }
    channels_.push_back(channel);
    // Room for every channel's switch, so that Apply allocates nothing in play.
    switches_.reserve(channels_.size());
    // The recorded switches do not cover the new channel, so the next ApplyAgain has to go through
    // a full Apply.
    switchesOnly_ = false;
    byKey_.emplace(std::move(key), index);
    return index;
}

void PropertyBinding::Apply(const PropertyValues& values) {
    // An axis without a channel (-1), or a channel beyond the weights passed in, counts as not
    // animated. `values` must be at least as long as `weights`.
    const auto animated = [&values](int channel) {
        return channel >= 0 && static_cast<std::size_t>(channel) < values.weights.size() &&
               values.weights[channel] > 0.0f;
    };
    // ApplyAgain repeats the switches alone only while no other kind of channel is bound.
    bool others = !groups_.empty();
    switches_.clear();
    for (const TransformGroup& g : groups_) {
        Object* target = g.target.Get();
        if (target == nullptr) {
            continue;
        }
        Transform& t = target->GetTransform();
        bool anyPosition = false;
        bool anyEuler = false;
        bool anyScale = false;
        // Position and scale start from the live values, so axes without animation keep what they
        // have. Angles start from the rest triple, so the other axes return to rest as soon as one
        // is animated.
        Vector3 position = t.LocalPosition();
        Vector3 euler = g.restEuler;
        Vector3 scale = t.LocalScale();
        for (int axis = 0; axis < 3; ++axis) {
            if (animated(g.position[axis])) {
                position[axis] = values.values[g.position[axis]];
                anyPosition = true;
            }
            if (animated(g.euler[axis])) {
                euler[axis] = values.values[g.euler[axis]];
                anyEuler = true;
            }
            if (animated(g.scale[axis])) {
                scale[axis] = values.values[g.scale[axis]];
                anyScale = true;
            }
        }
        if (anyPosition) {
            t.SetLocalPosition(position);
        }
        if (anyEuler) {
            // From the rest angles, never from a read-back: Euler angles read back from a rotation
            // can jump to another triple of the same rotation.
            t.SetLocalRotation(Euler(euler));
        }
        if (anyScale) {
            t.SetLocalScale(scale);
        }
    }
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.kind != Kind::Active && c.kind != Kind::Custom) {
            continue;
        }
        if (!animated(static_cast<int>(i))) {
            continue;
        }
        Object* target = c.target.Get();
        if (target == nullptr) {
            continue;
        }
        const float value = values.values[i];
        if (c.kind == Kind::Active) {
            // Exactly 0.5 counts as inactive.
            const bool active = value > 0.5f;
            // Recorded even when the object is already in that state: other code may change it
            // before ApplyAgain, which then has to put it back.
            switches_.push_back(Switch{static_cast<int>(i), active});
            if (target->IsActive() != active) {
                target->SetActive(active);
            }
        } else {
            others = true;
            if (c.custom >= 0 && static_cast<std::size_t>(c.custom) < Customs().size()) {
                Customs()[c.custom].set(*target, value);
            }
        }
    }
    // True only when no transform group exists and no custom channel with weight was met, so the
    // switch list stands for the whole of this Apply.
    switchesOnly_ = !others;
}

void PropertyBinding::ApplyAgain(const PropertyValues& values) {
    if (!switchesOnly_) {
        Apply(values);
        return;
    }
    // A target gone since is skipped, as Apply skips it; a target that was gone then stays gone.
    for (const Switch& s : switches_) {
        Object* target = channels_[static_cast<std::size_t>(s.channel)].target.Get();
        if (target != nullptr && target->IsActive() != s.active) {
            target->SetActive(s.active);
        }
    }
}

// Channel numbers handed out earlier are void after this, and pairs that failed before are looked
// up afresh.
void PropertyBinding::Clear() {
    channels_.clear();
    groups_.clear();
    switches_.clear();
    switchesOnly_ = false;
    byKey_.clear();
    failed_.clear();
}

} // namespace Detail

} // namespace Engine
