/*
 * Turns preference values into versioned JSON text and back, and moves that text between memory
 * and disk. Construction reads the file and passes it through Parse into the base store; a save
 * reaches Persist, which sends Serialize's text to a temporary file and renames that into place.
 * Parse accepts only the sections that Serialize writes, so the two must change together. Disk
 * access goes through the file operations given at construction, which lets another implementation
 * stand in for the real one.
 */
#include "engine/prefs/FilePreferenceStore.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Parse refuses any other number, so raising this makes existing files count as unreadable unless
// Parse also learns to accept the old format.
constexpr int FORMAT_VERSION = 1;
// Sections by value type: the type of every key survives a save even where JSON numbers
// would not tell an integer from a float.
constexpr const char* INTS = "ints";
constexpr const char* FLOATS = "floats";
constexpr const char* STRINGS = "strings";
constexpr const char* FORMAT = "format";

// JSON has no NaN or infinities; a stored one is written as one of these words instead of
// turning the whole file unreadable.
constexpr const char* NAN_TEXT = "NaN";
constexpr const char* INFINITY_TEXT = "Infinity";
constexpr const char* MINUS_INFINITY_TEXT = "-Infinity";

Json FloatToJson(float value) {
    if (std::isnan(value)) {
        return NAN_TEXT;
    }
    if (std::isinf(value)) {
        return value > 0 ? INFINITY_TEXT : MINUS_INFINITY_TEXT;
    }
    // The shortest text that reads back as the same float keeps the file readable ("0.1",
    // not "0.10000000149011612"); the check guards the double rounding on the way back.
    const std::string text = fmt::format("{}", value);
    double shortest = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shortest);
    if (ec == std::errc{} && end == text.data() + text.size() && static_cast<float>(shortest) == value) {
        return shortest;
    }
    // Widening a float to a double is exact, so this fallback costs only a longer text.
    return static_cast<double>(value);
}

// Accepts whole numbers too, so a 3 in the file reads as 3.0. On false, value is left as it was.
bool FloatFromJson(const Json& j, float& value) {
    if (j.is_number()) {
        // Doubles up to half a float step above the largest float still round to it; beyond
        // that the number is not a float.
        const double d = j.get<double>();
        const double largest = std::numeric_limits<float>::max();
        // The largest float is 2^128 - 2^104 and the step below it is 2^104. Half a step is 2^103,
        // which is the 128 - 25 here, so the limit is 2^128 - 2^103.
        const double limit = largest + std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
        // The comparison is strict because a number exactly on the limit would round to infinity.
        // Numbers between the largest float and the limit become the largest float with their sign
        // kept.
        if (!(std::fabs(d) < limit)) {
            return false;
        }
        value = std::fabs(d) > largest
                    ? std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d))
                    : static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == NAN_TEXT) {
            value = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (s == INFINITY_TEXT || s == MINUS_INFINITY_TEXT) {
            value = s == INFINITY_TEXT ? std::numeric_limits<float>::infinity()
                                       : -std::numeric_limits<float>::infinity();
            return true;
        }
    }
    return false;
}

// The parser stores non-negative integers as unsigned and negative ones as signed. The unsigned
// test must come first, because is_number_integer is true for both and a huge unsigned number
// would not fit the signed read. So 2147483648 is refused, -2147483648 is accepted, and 3.0 is
// refused as a float.
bool IntFromJson(const Json& j, std::int32_t& value) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return false;
        }
        value = static_cast<std::int32_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        value = static_cast<std::int32_t>(i);
        return true;
    }
    return false;
}

// An empty HOME counts as unset. The user database is asked next, and the current directory is the
// last resort, so the result is never empty because of a missing variable.
std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

} // namespace

// A null files falls back to the real file system. Load runs in the body because it needs both
// members to be set.
FilePreferenceStore::FilePreferenceStore(std::filesystem::path file, std::shared_ptr<PrefsFileSystem> files)
    : file_(std::move(file)), files_(files ? std::move(files) : PrefsFileSystem::Real()) {
    Load();
}

// An empty XDG_DATA_HOME is not absolute either, so it also leads to the home directory.
std::filesystem::path FilePreferenceStore::DefaultPath() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        base = HomeDirectory() / ".local" / "share";
    }
    return base / "halvex" / "prefs.json";
}

// All three sections are written even when empty. An integer 5 under "Coins" goes to "ints", and a
// float 5 to "floats", so each comes back with its own type.
std::string FilePreferenceStore::Serialize(const Values& values) {
    Json ints = Json::object();
    Json floats = Json::object();
    Json strings = Json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            ints[key] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            floats[key] = FloatToJson(*f);
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    Json root = Json::object();
    root[FORMAT] = FORMAT_VERSION;
    root[INTS] = std::move(ints);
    root[FLOATS] = std::move(floats);
    root[STRINGS] = std::move(strings);
    // Text that is not valid UTF-8 is written with replacement characters rather than
    // making the save throw.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool FilePreferenceStore::Parse(std::string_view text, Values& values, std::string& error) {
    values.clear();
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = e.what();
        return false;
    }
    if (!root.is_object()) {
        error = "the file is not a JSON object";
        return false;
    }
    auto format = root.find(FORMAT);
    // The type is tested before the value is read, because reading a number out of a string or an
    // object would throw.
    if (format == root.end() || !format->is_number_integer() ||
        format->get<std::int64_t>() != FORMAT_VERSION) {
        error = fmt::format("\"{}\" is not {}", FORMAT, FORMAT_VERSION);
        return false;
    }
    // Sections may be missing: a file with only the format number gives an empty store. They are
    // visited in name order, so a key found in both "floats" and "ints" ends up as the integer.
    for (const auto& [section, entries] : root.items()) {
        if (section == FORMAT) {
            continue;
        }
        if (section != INTS && section != FLOATS && section != STRINGS) {
            error = fmt::format("unknown section \"{}\"", section);
            return false;
        }
        if (!entries.is_object()) {
            error = fmt::format("\"{}\" is not an object", section);
            return false;
        }
        for (const auto& [key, j] : entries.items()) {
            bool ok = false;
            if (section == INTS) {
                std::int32_t i = 0;
                ok = IntFromJson(j, i);
                // Stored before ok is tested; the failure branch below empties values again, so a
                // refused entry does not stay behind.
                values[key] = i;
            } else if (section == FLOATS) {
                float f = 0.0f;
                ok = FloatFromJson(j, f);
                values[key] = f;
            } else if (j.is_string()) {
                ok = true;
                values[key] = j.get<std::string>();
            }
            if (!ok) {
                error = fmt::format("{}.{}: wrong value {}", section, key, j.dump());
                values.clear();
                return false;
            }
        }
    }
    return true;
}

void FilePreferenceStore::Load() {
    std::string text;
    const std::error_code ec = files_->ReadAll(file_, text);
    // A missing file is the normal first run: the store stays empty and nothing is logged. Any
    // other read error sets the file aside.
    if (ec == std::errc::no_such_file_or_directory) {
        return;
    }
    if (ec) {
        KeepAside(ec.message());
        return;
    }
    // Parsed into a local map, so the store receives either the whole file or nothing.
    Values values;
    std::string error;
    if (!Parse(text, values, error)) {
        KeepAside(error);
        return;
    }
    ReplaceAll(std::move(values));
}

void FilePreferenceStore::KeepAside(const std::string& reason) {
    const std::string base = file_.string() + ".bad-";
    std::filesystem::path aside;
    // Looks for the first free number, since a rename would replace an existing file. With .bad-1
    // and .bad-2 present, the file becomes .bad-3.
    for (int n = 1;; ++n) {
        aside = base + std::to_string(n);
        if (!files_->Exists(aside)) {
            break;
        }
    }
    const std::error_code ec = files_->Rename(file_, aside);
    if (ec) {
        Log::Warning("Preferences file {0} cannot be read ({1}) and could not be kept aside ({2}); the "
                     "preferences start empty.",
                     file_.string(), reason, ec.message());
        return;
    }
    Log::Warning(
        "Preferences file {0} cannot be read ({1}); it was kept as {2} and the preferences start empty.",
        file_.string(), reason, aside.string());
}

bool FilePreferenceStore::Persist(const Values& values) {
    const std::filesystem::path temp = file_.string() + ".tmp";
    const std::string text = Serialize(values);
    // Each step runs only if the ones before it worked, and the first error falls through to the
    // shared clean-up. The text must be durable before the rename; otherwise a power loss could
    // leave the final name on incomplete contents.
    std::error_code ec = files_->CreateDirectories(file_.parent_path());
    if (!ec) {
        ec = files_->WriteDurably(temp, text);
    }
    if (!ec) {
        ec = files_->Rename(temp, file_);
    }
    if (ec) {
        files_->Remove(temp);
        // The game plays on without saving (a read-only home, a full disk); saying so once per
        // cause keeps every later save from repeating it.
        const std::string failure = ec.message();
        // Only the latest cause is remembered: the same failure twice in a row is logged once,
        // while a change to another cause and back is logged each time.
        if (failure != lastFailure_) {
            Log::Warning("Preferences could not be saved to {0} ({1}); the game goes on without saving them.",
                         file_.string(), failure);
            lastFailure_ = failure;
        }
        return false;
    }
    // Forgetting the cause after a good save lets the same failure be reported again if it
    // returns.
    lastFailure_.clear();
    return true;
}

} // namespace Engine
