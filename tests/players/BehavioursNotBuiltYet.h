#pragma once
/// The behaviour classes that the priority lists name and the game does not have yet: the only
/// ones a player's built list may leave out. When a class is built, take it off this list (the
/// role and keeper tests then expect it in every list that names it).

#include <set>
#include <string_view>

namespace Halvex::Tests {

inline const std::set<std::string_view, std::less<>> BEHAVIOURS_NOT_BUILT_YET = {};

/// Whether the lists' entry of that class must be in a player's built list.
inline bool IsBuilt(std::string_view typeName) {
    return BEHAVIOURS_NOT_BUILT_YET.find(typeName) == BEHAVIOURS_NOT_BUILT_YET.end();
}

} // namespace Halvex::Tests
