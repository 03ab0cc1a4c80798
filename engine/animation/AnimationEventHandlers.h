#pragma once

#include "engine/animation/AnimationEvent.h"

#include <functional>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Engine {

class Component;
class Object;

/// The methods that clip events call, by function name, registered once per type:
///
///     AnimationEventHandlers::Register("BallHitEvent", &PlayerEventReceiver::BallHitEvent);
///
/// An event then calls that method on every enabled component of the animator's object that
/// is a `PlayerEventReceiver` (or derives from it). Registering the same type and name again
/// replaces the method. Main thread only.
class AnimationEventHandlers {
public:
    template <class C> static void Register(std::string_view function, void (C::*method)()) {
        static_assert(std::is_polymorphic_v<C>, "event handlers are methods of component types");
        Add(function, typeid(C), &Matches<C>, [method](Component& component, const AnimationEvent&) {
            (dynamic_cast<C&>(component).*method)();
        });
    }
    template <class C>
    static void Register(std::string_view function, void (C::*method)(const AnimationEvent&)) {
        static_assert(std::is_polymorphic_v<C>, "event handlers are methods of component types");
        Add(function, typeid(C), &Matches<C>, [method](Component& component, const AnimationEvent& event) {
            (dynamic_cast<C&>(component).*method)(event);
        });
    }

    /// Whether some type registered a method under `function`.
    static bool IsRegistered(std::string_view function);

    /// Calls the registered methods of `event.function` on the enabled components of `object`, in
    /// component order. An exception ends that call only and is logged with the component's type
    /// and object name. Returns how many methods matched (those of disabled components included),
    /// so 0 means nobody listens.
    static int Dispatch(Object& object, const AnimationEvent& event);

private:
    using Matcher = bool (*)(Component&);
    using Invoker = std::function<void(Component&, const AnimationEvent&)>;
    template <class C> static bool Matches(Component& component) {
        return dynamic_cast<C*>(&component) != nullptr;
    }
    static void Add(std::string_view function, std::type_index type, Matcher matches, Invoker invoke);
};

} // namespace Engine
