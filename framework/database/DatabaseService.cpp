/*
 * Answers two questions about one resource folder, each from a list built on first use and kept in
 * a function-local static: the fully loaded teams, and a light listing of paths and names. The
 * light route reads each file's bytes into memory and runs a SAX parser over them, whose handler
 * stops the parse once it knows enough. Both routes register the asset types before touching the
 * folder, because telling teams from other assets means creating a record from its type name. The
 * two lists are filled independently, so asking for one does not fill the other.
 */
#include "framework/database/DatabaseService.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ResourceStore.h"
#include "framework/database/KitEntry.h"
#include "framework/database/LogoEntry.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/SkillSchema.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace Halvex::Database {

namespace {

// An empty optional means not loaded yet. A folder without teams gives a filled optional holding
// an empty vector, so it is not searched again.
std::optional<std::vector<std::shared_ptr<TeamEntry>>>& Teams() {
    static std::optional<std::vector<std::shared_ptr<TeamEntry>>> teams;
    return teams;
}

std::optional<std::vector<DatabaseService::TeamListing>>& Listings() {
    static std::optional<std::vector<DatabaseService::TeamListing>> listings;
    return listings;
}

/// Whether assets of `type` are teams, as the store's listing casts them; `known` keeps the
/// answers, so each type is made once to ask.
bool IsTeamType(const std::string& type, std::map<std::string, bool, std::less<>>& known) {
    if (const auto it = known.find(type); it != known.end()) {
        return it->second;
    }
    // A name for which no record can be made is remembered as no team as well. The cast also
    // accepts classes derived from TeamEntry.
    const std::shared_ptr<Engine::DataRecord> record = Engine::AssetTypes::Create(type);
    const bool team = record != nullptr && dynamic_cast<const TeamEntry*>(record.get()) != nullptr;
    known.emplace(type, team);
    return team;
}

/// Reads a file's top-level "$type" and "TeamName" and stops there: once both are read, or as
/// soon as the type says the file is no team. Every other value is only skipped over.
class TeamGlance final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Holds the map by reference, so the answers carry over from one file to the next and the map
    // must outlive the handler.
    explicit TeamGlance(std::map<std::string, bool, std::less<>>& knownTypes) : knownTypes_(knownTypes) {}

    std::optional<std::string> type;
    std::optional<std::string> name;
    bool notATeam = false;
    /// The name was there but no string: the team does not load.
    bool badName = false;

    bool null() override { return Other(); }
    bool boolean(bool) override { return Other(); }
    bool number_integer(number_integer_t) override { return Other(); }
    bool number_unsigned(number_unsigned_t) override { return Other(); }
    bool number_float(number_float_t, const string_t&) override { return Other(); }
    bool binary(binary_t&) override { return Other(); }
    // Returning false from a handler ends the parse. Only depth 1, directly inside the top-level
    // object, counts: in {"$type": "T", "Players": [{"TeamName": "X"}]} the inner name arrives at
    // depth 3 and is ignored.
    bool string(string_t& value) override {
        if (depth_ == 1 && pending_ == Pending::Type) {
            type = value;
            notATeam = !IsTeamType(value, knownTypes_);
        } else if (depth_ == 1 && pending_ == Pending::Name) {
            name = value;
        }
        pending_ = Pending::None;
        return !Done();
    }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // Each top-level key replaces what is pending, so a value is matched only to the key just
    // before it. Deeper keys change nothing.
    bool key(string_t& key) override {
        if (depth_ == 1) {
            pending_ = key == "$type" ? Pending::Type : key == "TeamName" ? Pending::Name : Pending::None;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Pending { None, Type, Name };

    // The two keys may come in either order. A team file without a "TeamName" never meets the last
    // condition and is parsed to its end.
    bool Done() const { return notATeam || badName || (type && name); }
    bool Other() {
        if (depth_ == 1 && pending_ == Pending::Type) {
            notATeam = true;
        } else if (depth_ == 1 && pending_ == Pending::Name) {
            badName = true;
        }
        pending_ = Pending::None;
        return !Done();
    }
    bool Open() {
        // This must run before the depth grows, since Other() only judges values at depth 1. Its
        // result can be dropped because the flag it sets makes Done() true below.
        if (depth_ == 1 && pending_ != Pending::None) {
            // An object or array where a string belongs.
            Other();
        }
        ++depth_;
        return !Done();
    }
    bool Close() {
        --depth_;
        return true;
    }

    std::map<std::string, bool, std::less<>>& knownTypes_;
    int depth_ = 0;
    Pending pending_ = Pending::None;
};

/// The listing of the team file at `path`, or none when the file is no team.
std::optional<DatabaseService::TeamListing> Glance(const std::string& path,
                                                   std::map<std::string, bool, std::less<>>& knownTypes) {
    const std::filesystem::path file = Engine::ResourceStore::FileOf(path);
    std::error_code ec;
    // With an error code the call does not throw; the size it returns on failure is the largest
    // possible value, so the check below has to come before the buffer is allocated.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to the bytes really read, so a short read leaves no zero padding for the
    // parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
    TeamGlance glance(knownTypes);
    // The result is false both for an early stop and for a syntax error, so the values gathered so
    // far decide instead.
    nlohmann::json::sax_parse(text, &glance);
    if (!glance.type || glance.notATeam || glance.badName) {
        return std::nullopt;
    }
    // A team without a name in its file is listed under the default of a fresh TeamEntry, "New
    // Team".
    return DatabaseService::TeamListing{path, glance.name ? *glance.name : TeamEntry{}.TeamName};
}

} // namespace

const std::vector<std::shared_ptr<TeamEntry>>& DatabaseService::LoadTeams() {
    std::optional<std::vector<std::shared_ptr<TeamEntry>>>& teams = Teams();
    if (!teams) {
        RegisterAssetTypes();
        teams = Engine::ResourceStore::List<TeamEntry>(DATABASE_FOLDER);
    }
    return *teams;
}

const std::vector<DatabaseService::TeamListing>& DatabaseService::ListTeams() {
    std::optional<std::vector<TeamListing>>& listings = Listings();
    if (!listings) {
        RegisterAssetTypes();
        // Filled before the loop, so a folder with no team files still counts as listed.
        listings.emplace();
        std::map<std::string, bool, std::less<>> knownTypes;
        for (const std::string& path : Engine::ResourceStore::ListPaths(DATABASE_FOLDER)) {
            if (std::optional<TeamListing> team = Glance(path, knownTypes)) {
                listings->push_back(std::move(*team));
            }
        }
    }
    return *listings;
}

void DatabaseService::RegisterAssetTypes() {
    Engine::AssetTypes::Register<TeamEntry>();
    Engine::AssetTypes::Register<PlayerEntry>();
    Engine::AssetTypes::Register<SkillSchema>();
    Engine::AssetTypes::Register<KitEntry>();
    Engine::AssetTypes::Register<LogoEntry>();
}

// Destroys both vectors, so references returned earlier by LoadTeams and ListTeams must not be
// used afterwards.
void DatabaseService::ForgetTeamsForTests() {
    Teams().reset();
    Listings().reset();
}

} // namespace Halvex::Database
