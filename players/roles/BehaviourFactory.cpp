/*
 * Looks up a maker by class name in one table shared by the whole program and calls it with the
 * entry. Build goes through Create for each entry and drops the nulls, while Register and
 * Unregister change the table that later calls read.
 */
#include "players/roles/BehaviourFactory.h"

#include "engine/core/Log.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/behaviours/BehaviourGroups.h"

#include <set>

namespace Halvex::MatchEngine::Players {

namespace {

using Makers = BehaviourFactory::Makers;

/// The classes of the lists that exist in the game, gathered from each group of behaviours.
Makers BuiltIn() {
    Makers makers;
    Behaviours::AddAttackingBehaviours(makers);
    Behaviours::AddCarryingBehaviours(makers);
    Behaviours::AddChasingBehaviours(makers);
    Behaviours::AddPositioningBehaviours(makers);
    Behaviours::AddSetPieceBehaviours(makers);
    Behaviours::AddGoalkeeperBehaviours(makers);
    Behaviours::AddInputBehaviours(makers);
    return makers;
}

Makers& Table() {
    // The table is filled on first use, so a Register that comes before any Create still replaces
    // a built-in maker instead of being overwritten by it.
    static Makers table = BuiltIn();
    return table;
}

void ReportMissing(std::string_view typeName) {
    // The transparent comparison finds a string_view without making a string; one is made only for
    // a name's first miss.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(typeName) == reported.end()) {
        reported.emplace(typeName);
        Engine::Log::Info("[BehaviourFactory] No behaviour class {0} yet; the lists go on without it",
                          typeName);
    }
}

} // namespace

std::unique_ptr<Behaviours::BaseBehaviour> BehaviourFactory::Create(const BehaviourEntry& entry) {
    const Makers& table = Table();
    auto it = table.find(entry.typeName);
    // An empty maker counts as missing, because calling an empty std::function throws.
    if (it == table.end() || !it->second) {
        ReportMissing(entry.typeName);
        return nullptr;
    }
    // A maker may itself return null; that case is not logged, and Build leaves the entry out just
    // the same.
    return it->second(entry);
}

std::vector<std::unique_ptr<Behaviours::BaseBehaviour>>
BehaviourFactory::Build(std::span<const BehaviourEntry> entries) {
    std::vector<std::unique_ptr<Behaviours::BaseBehaviour>> list;
    list.reserve(entries.size());
    for (const BehaviourEntry& entry : entries) {
        if (std::unique_ptr<Behaviours::BaseBehaviour> behaviour = Create(entry)) {
            list.push_back(std::move(behaviour));
        }
    }
    return list;
}

bool BehaviourFactory::Has(std::string_view typeName) {
    const Makers& table = Table();
    auto it = table.find(typeName);
    return it != table.end() && it->second;
}

void BehaviourFactory::Register(std::string typeName, Maker maker) {
    Table()[std::move(typeName)] = std::move(maker);
}

void BehaviourFactory::Unregister(std::string_view typeName) {
    Makers& table = Table();
    table.erase(std::string(typeName));
    // The built-in makers are gathered afresh, since Register may have overwritten the one in the
    // table. The erase has to come first: emplace leaves an existing key as it is. A name that is
    // not built in simply disappears.
    Makers builtIn = BuiltIn();
    if (auto it = builtIn.find(typeName); it != builtIn.end()) {
        table.emplace(it->first, std::move(it->second));
    }
}

} // namespace Halvex::MatchEngine::Players
