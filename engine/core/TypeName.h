#pragma once
/// Full and short names of types: "Halvex.MatchEngine.Events.GoalEvent" and "GoalEvent".
/// Derived from the C++ type, whose namespaces mirror the game's: "::" reads ".".

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Engine {

namespace Detail {
std::string DemangledName(const std::type_info& info);
std::string ShortNameOf(const std::string& fullName);
} // namespace Detail

/// Full dotted name of a runtime type (the dynamic type of an object: `FullTypeName(typeid(*p))`).
const std::string& FullTypeName(const std::type_info& info);
/// Short name: the full name after its last ".", template arguments kept.
const std::string& ShortTypeName(const std::type_info& info);

template <class T> const std::string& FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T> const std::string& ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace Engine
