#pragma once
/// The registry of methods that authored callback lists may name, per component type.
///
///     Engine::BindableMethods::Register<Halvex::UI::Selector>("Next", &Selector::Next);
///     Engine::BindableMethods::Register<Halvex::UI::Panel>("SetIndex", &Panel::SetIndex);
///
/// A method takes nothing, or one int, float, bool, string or scene object. A type is known by
/// its short and its full type name; a method registered for a base type is found on every
/// component derived from it. "Object" names the scene object itself (its "SetActive"). Main
/// thread only; registering the same (type, method) again replaces it.

#include "engine/core/CallbackBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

class BindableMethods {
public:
    /// Calls the method on its receiver with an argument of the registered kind.
    using Call = std::function<void(void* receiver, const BindableArgument& argument)>;
    /// The receiver of the type on `object` (a component, or the object itself), or null.
    using Finder = void* (*)(Object& object);

    enum class Outcome { Called, NoType, NoMethod, NoReceiver, WrongArgument };

    template <class T> static void Register(std::string_view method, void (T::*fn)()) {
        Add<T>(method, BindableArgument::Kind::None,
               [fn](void* r, const BindableArgument&) { (static_cast<T*>(r)->*fn)(); });
    }
    template <class T, class A> static void Register(std::string_view method, void (T::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        constexpr BindableArgument::Kind kind = KindOf<V>();
        Add<T>(method, kind, [fn](void* r, const BindableArgument& a) {
            T* receiver = static_cast<T*>(r);
            if constexpr (std::is_same_v<V, int>) {
                (receiver->*fn)(a.intValue);
            } else if constexpr (std::is_same_v<V, float>) {
                (receiver->*fn)(a.floatValue);
            } else if constexpr (std::is_same_v<V, bool>) {
                (receiver->*fn)(a.boolValue);
            } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
                (receiver->*fn)(a.stringValue);
            } else if constexpr (std::is_same_v<V, Object*>) {
                (receiver->*fn)(a.objectValue.Get());
            } else {
                (receiver->*fn)(a.objectValue);
            }
        });
    }

    static bool Contains(std::string_view type, std::string_view method);
    /// The argument kind the method takes; None also when it is not registered.
    static BindableArgument::Kind ArgumentOf(std::string_view type, std::string_view method);

    /// Calls `method` of the first live component of `type` on `target` (or `target` itself
    /// for "Object") with `argument`, whose kind must be the method's. Nothing is called when
    /// any piece is missing; the outcome says which.
    static Outcome Invoke(Object& target, std::string_view type, std::string_view method,
                          const BindableArgument& argument);

private:
    template <class V> static constexpr BindableArgument::Kind KindOf() {
        if constexpr (std::is_same_v<V, int>) {
            return BindableArgument::Kind::Int;
        } else if constexpr (std::is_same_v<V, float>) {
            return BindableArgument::Kind::Float;
        } else if constexpr (std::is_same_v<V, bool>) {
            return BindableArgument::Kind::Bool;
        } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
            return BindableArgument::Kind::String;
        } else {
            static_assert(std::is_same_v<V, Object*> || std::is_same_v<V, Ref<Object>>,
                          "bindable methods take nothing, or an int, float, bool, string or object");
            return BindableArgument::Kind::Object;
        }
    }

    template <class T> static void* FindReceiver(Object& object) {
        if constexpr (std::is_same_v<T, Object>) {
            return &object;
        } else {
            return object.GetComponent<T>();
        }
    }

    template <class T> static void Add(std::string_view method, BindableArgument::Kind kind, Call call) {
        if constexpr (std::is_same_v<T, Object>) {
            AddEntry("Object", "Engine.Object", &FindReceiver<T>, method, kind, std::move(call));
        } else {
            static_assert(std::is_base_of_v<Component, T>, "bindable methods belong to components or Object");
            AddEntry(ShortTypeName<T>(), FullTypeName<T>(), &FindReceiver<T>, method, kind, std::move(call));
        }
    }

    static void AddEntry(const std::string& shortName, const std::string& fullName, Finder finder,
                         std::string_view method, BindableArgument::Kind kind, Call call);
};

} // namespace Engine
