#pragma once
/// One authored entry of a bindable callback list: "call method M of the component of type C on
/// the object at path P, with this argument". Templates author these as data (JSON) or set them
/// from C++ builders; `BindableMethods` knows which methods may be named.

#include "engine/core/Handle.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class Object;

/// The argument an authored entry passes to its method.
struct BindableArgument {
    enum class Kind {
        /// The method takes no argument.
        None,
        Int,
        Float,
        String,
        Bool,
        /// A scene object, authored as a path (like the target) or set directly.
        Object,
        /// The value the list is invoked with (a slider's new value, a toggle's new state).
        Dynamic
    };

    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;
    /// Kind::Object: resolved from `objectPath` on first use unless set directly.
    std::string objectPath;
    Ref<Object> objectValue;

    static BindableArgument Int(int v) {
        BindableArgument a;
        a.kind = Kind::Int;
        a.intValue = v;
        return a;
    }
    static BindableArgument Float(float v) {
        BindableArgument a;
        a.kind = Kind::Float;
        a.floatValue = v;
        return a;
    }
    static BindableArgument Bool(bool v) {
        BindableArgument a;
        a.kind = Kind::Bool;
        a.boolValue = v;
        return a;
    }
    static BindableArgument String(std::string v) {
        BindableArgument a;
        a.kind = Kind::String;
        a.stringValue = std::move(v);
        return a;
    }
    static BindableArgument ObjectAt(std::string path) {
        BindableArgument a;
        a.kind = Kind::Object;
        a.objectPath = std::move(path);
        return a;
    }
    static BindableArgument ObjectRef(Ref<Object> object) {
        BindableArgument a;
        a.kind = Kind::Object;
        a.objectValue = object;
        return a;
    }
    static BindableArgument Dynamic() {
        BindableArgument a;
        a.kind = Kind::Dynamic;
        return a;
    }
};

const char* BindableKindName(BindableArgument::Kind kind);

struct CallbackBinding {
    /// Path of the target object from the list's owner object: names separated by "/", ".."
    /// for the parent, a leading "/" for the root of the owner's hierarchy; empty: the owner.
    /// Without an owner the first name is looked up among the root objects of the loaded scenes
    /// and the persistent set.
    std::string targetPath;
    /// The target itself, when a C++ builder sets it; otherwise resolved from `targetPath` on
    /// the first invocation and kept, so a target destroyed later stays gone.
    Ref<Object> target;
    /// Short or full type name of the component ("Button", "Halvex.UI.Panel"), or "Object" for
    /// methods of the scene object itself.
    std::string component;
    std::string method;
    BindableArgument argument;
    /// Whether `target` came from the path (or was set); a path that named nothing is not
    /// searched again.
    bool resolved = false;

    /// Reads {"target": path, "component": name, "method": name} with at most one argument field
    /// of "int", "float", "string", "bool", "object" (a path) or "dynamic": true. Throws
    /// std::runtime_error naming the field by its path inside the value.
    static CallbackBinding FromJson(const nlohmann::json& value, const std::string& path = {});
};

/// The object at `path` (see CallbackBinding::targetPath), or null.
Object* ResolveObjectPath(Object* owner, std::string_view path);

} // namespace Engine
