#pragma once
/// Turns priority-list entries into behaviours. Each behaviour class that the lists name joins
/// the factory's table with a maker that reads the entry's arguments; an entry whose class has
/// no maker yet is left out of the built list (the rest keep their order), and the first time
/// a name is missed it is logged once.

#include "players/roles/BehaviourEntry.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Halvex::MatchEngine::Players {

namespace Behaviours {
class BaseBehaviour;
}

class BehaviourFactory {
public:
    /// Builds one behaviour for an entry; null when it cannot.
    using Maker = std::function<std::unique_ptr<Behaviours::BaseBehaviour>(const BehaviourEntry&)>;
    /// The makers by class name.
    using Makers = std::map<std::string, Maker, std::less<>>;

    /// A new behaviour for `entry`, or null when no class of that name has a maker.
    static std::unique_ptr<Behaviours::BaseBehaviour> Create(const BehaviourEntry& entry);
    /// New behaviours for `entries`, in their order, without the entries that cannot be built.
    static std::vector<std::unique_ptr<Behaviours::BaseBehaviour>>
    Build(std::span<const BehaviourEntry> entries);
    /// Whether a class of that name has a maker.
    static bool Has(std::string_view typeName);

    /// Adds or replaces the maker of `typeName`; `Unregister` goes back to the built-in table.
    static void Register(std::string typeName, Maker maker);
    static void Unregister(std::string_view typeName);
};

} // namespace Halvex::MatchEngine::Players
