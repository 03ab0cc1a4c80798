#pragma once
/// The properties a clip can animate on objects other than bones, by name:
///   "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z",
///   "active" (the object is active while the value is above 0.5),
/// and whatever other modules register ("CanvasGroup.alpha", "Graphic.color.a", ...).
/// A property track names its object by a path of child names from the animator's object
/// ("Name", "Panel/Offside"; "" is the animator's object itself).

#include "engine/animation/AnimationPose.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

class AnimatedProperties {
public:
    /// Reads the property's current value on an object (its rest value when an animator binds).
    using Getter = std::function<float(Object&)>;
    /// Writes an animated value; called in the animation phase.
    using Setter = std::function<void(Object&, float)>;

    /// Adds a property kind under `name`. False (with an error) when the name is taken by another
    /// kind or a built-in one; registering a name again replaces its functions.
    static bool Register(std::string_view name, Getter get, Setter set);
    /// Whether `name` is a built-in or registered property.
    static bool IsKnown(std::string_view name);
};

namespace Detail {

/// The channels of one animator: every (path, property) pair that one of its controller's clips
/// animates, bound to the object found under the animator's object.
class PropertyBinding {
public:
    /// The channel of `property` on the object at `path` under `root`, made on first use;
    /// -1 when there is no such object or property (reported once per animator and pair).
    int Bind(Object& root, const std::string& path, const std::string& property);
    int Count() const { return static_cast<int>(channels_.size()); }
    /// The channel's value when it was bound.
    float Rest(int channel) const { return channels_[channel].rest; }
    /// Writes every channel whose weight is above 0 (the values already hold their blend with the
    /// rest value). Targets that are gone are skipped.
    void Apply(const PropertyValues& values);
    /// Apply with the very values of the last Apply (the same object, unchanged since): an
    /// animator at rest writes its held values every step, and when those only switch objects on
    /// and off, the switches the last Apply made are set again without sorting the channels out.
    void ApplyAgain(const PropertyValues& values);
    void Clear();

private:
    enum class Kind {
        PositionX,
        PositionY,
        PositionZ,
        EulerX,
        EulerY,
        EulerZ,
        ScaleX,
        ScaleY,
        ScaleZ,
        Active,
        Custom
    };
    struct Channel {
        Ref<Object> target;
        Kind kind = Kind::Custom;
        int custom = -1;
        float rest = 0.0f;
        int group = -1;
    };
    /// The transform channels of one object, written together.
    struct TransformGroup {
        Ref<Object> target;
        int position[3] = {-1, -1, -1};
        int euler[3] = {-1, -1, -1};
        int scale[3] = {-1, -1, -1};
        Vector3 restEuler{0.0f};
    };

    std::vector<Channel> channels_;
    std::vector<TransformGroup> groups_;
    /// The "active" writes of the last Apply, when it wrote nothing else (switchesOnly_).
    struct Switch {
        int channel = -1;
        bool active = false;
    };
    std::vector<Switch> switches_;
    bool switchesOnly_ = false;
    std::map<std::string, int, std::less<>> byKey_;
    std::map<std::string, bool, std::less<>> failed_;
};

} // namespace Detail

} // namespace Engine
