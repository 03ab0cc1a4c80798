/*
 * Lets callers run a method on an object by type and method name, through a table filled at run
 * time. AddEntry registers a method under its type together with a finder, which turns an object
 * into the receiver pointer that the type's methods expect. Invoke looks up the type, then the
 * method, compares the argument kind, finds the receiver and only then calls, reporting the first
 * step that failed.
 */
#include "engine/core/BindableMethods.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine {

namespace {

struct Method {
    BindableArgument::Kind kind;
    // Receives the untyped pointer made by the same type's finder and must cast it back to exactly
    // that type.
    BindableMethods::Call call;
};

struct TypeEntry {
    std::string shortName;
    std::string fullName;
    BindableMethods::Finder finder;
    std::map<std::string, Method, std::less<>> methods;
};

// Built on first use, so registration works even during static initialisation. Each entry has its
// own heap allocation, which keeps TypeEntry pointers valid when the vector grows.
std::vector<std::unique_ptr<TypeEntry>>& Types() {
    // The scene object's own methods are always there: templates switch objects on and off.
    static std::vector<std::unique_ptr<TypeEntry>> types = [] {
        std::vector<std::unique_ptr<TypeEntry>> made;
        auto object = std::make_unique<TypeEntry>();
        object->shortName = "Object";
        object->fullName = "Engine.Object";
        object->finder = [](Object& o) -> void* { return &o; };
        object->methods.emplace("SetActive", Method{BindableArgument::Kind::Bool, [](void* r, const BindableArgument& a) {
                                                       static_cast<Object*>(r)->SetActive(a.boolValue);
                                                   }});
        made.push_back(std::move(object));
        return made;
    }();
    return types;
}

// If no full name matches, the earliest registered type with that short name wins. The built-in
// entry is first, so plain "Object" resolves to it unless some full name is also "Object".
TypeEntry* FindType(std::string_view name) {
    // Full names first: two types may share a short name in different namespaces.
    for (const auto& t : Types()) {
        if (t->fullName == name) {
            return t.get();
        }
    }
    for (const auto& t : Types()) {
        if (t->shortName == name) {
            return t.get();
        }
    }
    return nullptr;
}

const Method* FindMethod(std::string_view type, std::string_view method) {
    TypeEntry* t = FindType(type);
    if (t == nullptr) {
        return nullptr;
    }
    auto it = t->methods.find(method);
    return it == t->methods.end() ? nullptr : &it->second;
}

} // namespace

const char* BindableKindName(BindableArgument::Kind kind) {
    switch (kind) {
    case BindableArgument::Kind::None:
        return "none";
    case BindableArgument::Kind::Int:
        return "int";
    case BindableArgument::Kind::Float:
        return "float";
    case BindableArgument::Kind::String:
        return "string";
    case BindableArgument::Kind::Bool:
        return "bool";
    case BindableArgument::Kind::Object:
        return "object";
    case BindableArgument::Kind::Dynamic:
        return "dynamic";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void BindableMethods::AddEntry(const std::string& shortName, const std::string& fullName, Finder finder,
                               std::string_view method, BindableArgument::Kind kind, Call call) {
    TypeEntry* entry = nullptr;
    // Matches on the full name alone, so types sharing a short name keep separate method tables.
    for (const auto& t : Types()) {
        if (t->fullName == fullName) {
            entry = t.get();
        }
    }
    // The short name and finder count only on a type's first registration; later calls for the
    // same full name add methods and leave both unchanged.
    if (entry == nullptr) {
        Types().push_back(std::make_unique<TypeEntry>(TypeEntry{shortName, fullName, finder, {}}));
        entry = Types().back().get();
    }
    // Registering a method name again replaces its kind and call, so there are no overloads by
    // argument.
    entry->methods.insert_or_assign(std::string(method), Method{kind, std::move(call)});
}

bool BindableMethods::Contains(std::string_view type, std::string_view method) {
    return FindMethod(type, method) != nullptr;
}

// None is the answer both for a method without an argument and for an unknown one; Contains tells
// them apart.
BindableArgument::Kind BindableMethods::ArgumentOf(std::string_view type, std::string_view method) {
    const Method* m = FindMethod(type, method);
    return m == nullptr ? BindableArgument::Kind::None : m->kind;
}

BindableMethods::Outcome BindableMethods::Invoke(Object& target, std::string_view type, std::string_view method,
                                                 const BindableArgument& argument) {
    TypeEntry* t = FindType(type);
    if (t == nullptr) {
        return Outcome::NoType;
    }
    auto it = t->methods.find(method);
    if (it == t->methods.end()) {
        return Outcome::NoMethod;
    }
    // Kinds must match exactly and nothing is converted: an Int argument for a Float method gives
    // WrongArgument.
    if (it->second.kind != argument.kind) {
        return Outcome::WrongArgument;
    }
    // A null from the finder means this object has nothing to receive the call, although the type
    // and method are registered.
    void* receiver = t->finder(target);
    if (receiver == nullptr) {
        return Outcome::NoReceiver;
    }
    // Copied: the call may register methods and move the table's entries.
    const Call call = it->second.call;
    call(receiver, argument);
    return Outcome::Called;
}

} // namespace Engine
