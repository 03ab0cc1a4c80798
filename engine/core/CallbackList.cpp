/*
 * Reads authored callback entries from JSON and runs them by name. FromJson turns one JSON object
 * into a binding, and AddBindingsFromJson appends an array of them to a list. InvokeBindings
 * resolves the paths of an entry the first time it reaches it, starting from the owner object,
 * then hands target, names and argument to BindableMethods::Invoke. The owner therefore has to be
 * set before the first invocation: a path looked up too early is not tried again. Bad JSON throws,
 * while a failing call is logged and the next entry still runs.
 */
#include "engine/core/CallbackList.h"

#include "engine/core/BindableMethods.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Engine {

namespace {

// An absent optional field reads as an empty string, which for "target" means the owner itself. A
// field that is present with another type, null included, is an error even when it is optional.
std::string ReadString(const nlohmann::json& object, const std::string& path, std::string_view name,
                       bool required) {
    auto it = object.find(name);
    if (it == object.end()) {
        if (required) {
            throw std::runtime_error(Detail::JsonFieldPath(path, name) + ": missing");
        }
        return {};
    }
    if (!it->is_string()) {
        Detail::JsonFail(Detail::JsonFieldPath(path, name), "a string", *it);
    }
    return it->get<std::string>();
}

// The first match wins: loaded scenes in their order, then the persistent scene, so a scene's root
// hides a persistent one of the same name.
Object* FindRootObject(std::string_view name) {
    World* world = World::Active();
    if (world == nullptr) {
        return nullptr;
    }
    for (Scene* scene : world->LoadedScenes()) {
        if (Object* o = scene->FindRoot(name)) {
            return o;
        }
    }
    return world->PersistentScene().FindRoot(name);
}

const char* OutcomeText(BindableMethods::Outcome outcome) {
    switch (outcome) {
    case BindableMethods::Outcome::NoType:
        return "no bindable type of that name";
    case BindableMethods::Outcome::NoMethod:
        return "no bindable method of that name";
    case BindableMethods::Outcome::NoReceiver:
        return "no such component on the target";
    case BindableMethods::Outcome::WrongArgument:
        return "the method takes another argument";
    // Called has no text because InvokeBindings asks only after another outcome.
    case BindableMethods::Outcome::Called:
        break;
    }
    return "";
}

} // namespace

// Walks the path one name at a time, with `at` as the object reached so far. For "../Bar/Fill" it
// goes to the owner's parent, then its child Bar, then Fill. The first step that finds nothing
// ends the walk with null.
Object* ResolveObjectPath(Object* owner, std::string_view path) {
    Object* at = owner;
    std::size_t pos = 0;
    if (!path.empty() && path.front() == '/') {
        if (owner == nullptr) {
            return nullptr;
        }
        // The walk starts on the root object itself, so "/Panel" is a child Panel of the root, and
        // "/" alone is the root.
        at = &owner->Root();
        pos = 1;
    }
    bool first = true;
    // `<=` lets an empty path or a trailing "/" make one last pass with an empty name, which the
    // check below ends; substr accepts a position equal to the size.
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view name = path.substr(pos, end - pos);
        pos = end + 1;
        // Empty names and "." stay in place, so "A//B" equals "A/B". They leave `first` set, so
        // without an owner "./Menu" still looks Menu up among the roots.
        if (name.empty() || name == ".") {
            if (end == path.size()) {
                break;
            }
            continue;
        }
        // Going above a root, or using ".." without an owner, yields null.
        if (name == "..") {
            at = at == nullptr ? nullptr : at->Parent();
            if (at == nullptr) {
                return nullptr;
            }
        } else if (at == nullptr && first) {
            at = FindRootObject(name);
        } else if (at != nullptr) {
            at = at->FindChild(name);
        }
        first = false;
        if (at == nullptr) {
            return nullptr;
        }
    }
    return at != nullptr && !at->IsDestroyed() ? at : nullptr;
}

CallbackBinding CallbackBinding::FromJson(const nlohmann::json& value, const std::string& path) {
    if (!value.is_object()) {
        Detail::JsonFail(path, "an object", value);
    }
    Detail::JsonCheckFields(value, path,
                            {"target", "component", "method", "int", "float", "string", "bool", "object", "dynamic"});
    CallbackBinding b;
    b.targetPath = ReadString(value, path, "target", false);
    b.component = ReadString(value, path, "component", true);
    b.method = ReadString(value, path, "method", true);
    // Arguments are counted up front because the chain below takes the first field it finds and
    // would silently ignore a second one.
    int arguments = 0;
    for (const char* field : {"int", "float", "string", "bool", "object", "dynamic"}) {
        arguments += value.contains(field) ? 1 : 0;
    }
    if (arguments > 1) {
        throw std::runtime_error((path.empty() ? std::string("binding") : path) + ": more than one argument");
    }
    if (auto it = value.find("int"); it != value.end()) {
        // A number written as 3.0 is a float to the JSON library and is refused here.
        if (!it->is_number_integer()) {
            Detail::JsonFail(Detail::JsonFieldPath(path, "int"), "an integer", *it);
        }
        b.argument = BindableArgument::Int(it->get<int>());
    } else if (value.contains("float")) {
        b.argument = BindableArgument::Float(Detail::JsonReadFloatField(value, path, "float"));
    } else if (value.contains("string")) {
        b.argument = BindableArgument::String(ReadString(value, path, "string", true));
    } else if (auto itb = value.find("bool"); itb != value.end()) {
        if (!itb->is_boolean()) {
            Detail::JsonFail(Detail::JsonFieldPath(path, "bool"), "true or false", *itb);
        }
        b.argument = BindableArgument::Bool(itb->get<bool>());
    } else if (value.contains("object")) {
        b.argument = BindableArgument::ObjectAt(ReadString(value, path, "object", true));
    } else if (auto itd = value.find("dynamic"); itd != value.end()) {
        // Only true is accepted; an entry without a dynamic argument leaves the field out.
        if (!itd->is_boolean() || !itd->get<bool>()) {
            Detail::JsonFail(Detail::JsonFieldPath(path, "dynamic"), "true", *itd);
        }
        b.argument = BindableArgument::Dynamic();
    }
    return b;
}

// Entries already resolved keep the target found from the previous owner; only later lookups start
// from the new one.
void CallbackListBase::SetOwner(Object* owner) {
    owner_ = Ref<Object>(owner);
}

void CallbackListBase::AddBindingsFromJson(const nlohmann::json& array, const std::string& path) {
    if (!array.is_array()) {
        Detail::JsonFail(path, "an array of bindings", array);
    }
    // Entries are appended as they are read, so when the third one throws, the first two are
    // already in the list. The index goes into the path so the error names the entry.
    for (std::size_t i = 0; i < array.size(); ++i) {
        bindings_.push_back(CallbackBinding::FromJson(array[i], Detail::JsonIndexPath(path, i)));
    }
}

void CallbackListBase::ReportException(const char* what) {
    Log::Error("[Callbacks] A callback failed: {0}", what);
}

void CallbackListBase::InvokeBindings(const BindableArgument* dynamic) {
    // By index: an entry may add bindings to its own list; those run from the next invocation.
    const std::size_t count = bindings_.size();
    // The second test matters when a call removes entries: `count` alone would then index past the
    // end.
    for (std::size_t i = 0; i < count && i < bindings_.size(); ++i) {
        CallbackBinding& b = bindings_[i];
        if (!b.resolved) {
            // Set before the lookup, so a path that finds nothing is searched and warned about
            // once rather than on each invocation.
            b.resolved = true;
            // A live target set from C++ wins over the path.
            if (!b.target.IsAlive()) {
                b.target = Ref<Object>(ResolveObjectPath(owner_.Get(), b.targetPath));
                if (!b.target.IsAlive()) {
                    Log::WarningOnce("callback-target:" + b.targetPath + ":" + b.method,
                                     "[Callbacks] No object at \"" + b.targetPath + "\" for " + b.component + "." +
                                         b.method);
                }
            }
            // The object argument is looked up in the same single pass as the target. One that is
            // not found is not logged; the method is still called with an empty reference.
            if (b.argument.kind == BindableArgument::Kind::Object && !b.argument.objectValue.IsAlive() &&
                !b.argument.objectPath.empty()) {
                b.argument.objectValue = Ref<Object>(ResolveObjectPath(owner_.Get(), b.argument.objectPath));
            }
        }
        Object* target = b.target.Get();
        if (target == nullptr) {
            continue; // gone: skipped
        }
        // Taken by value: the called method may add bindings and reallocate the vector, which
        // would leave `b` and anything inside it dangling. Nothing after the call may use `b`.
        BindableArgument argument = b.argument;
        if (argument.kind == BindableArgument::Kind::Dynamic) {
            // A list that passes no single value has nothing to give a Dynamic entry, so it is
            // skipped without a log line.
            if (dynamic == nullptr) {
                continue;
            }
            // From here the kind is that of the passed value, so a slider's 0.5 is checked against
            // the method, and logged, as a Float.
            argument = *dynamic;
        }
        // Copies of what the log line needs: the call may change this list.
        const std::string component = b.component;
        const std::string method = b.method;
        try {
            const BindableMethods::Outcome outcome = BindableMethods::Invoke(*target, component, method, argument);
            if (outcome != BindableMethods::Outcome::Called) {
                Log::ErrorOnce("callback-bind:" + component + "." + method + ":" + target->Name(),
                               "[Callbacks] Cannot call " + component + "." + method + "(" +
                                   BindableKindName(argument.kind) + ") on " + target->Name() + ": " +
                                   OutcomeText(outcome));
            }
        } catch (const std::exception& e) {
            ReportException(e.what());
        } catch (...) {
            ReportException("unknown exception");
        }
    }
}

} // namespace Engine
