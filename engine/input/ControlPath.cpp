/*
 * Parses a binding path into a device layout and a list of control levels, then tests devices and
 * controls against them. An empty layout stands for any device, and an empty level list for a path
 * that names just a device. Parse rejects malformed text up front, and Matches relies on that,
 * above all on a usage being the only level.
 */
#include "engine/input/ControlPath.h"

#include "engine/core/Text.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"

#include <cctype>

namespace Engine {

namespace {

char Lower(char c) {
    // The cast matters because std::tolower is undefined for negative char values.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

/// Glob with "*" only, ignoring ASCII case.
bool GlobMatch(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and lets it match nothing at first; later mismatches widen it.
            star = p++;
            resume = t;
        } else if (p < pattern.size() && Lower(pattern[p]) == Lower(text[t])) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Lets the last star take one more character and retries. For "*ab" against "aab", the
            // second a fails against b, so the star takes the first a and "ab" then matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so the remaining pattern may consist of stars alone.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool IsUsage(std::string_view level) {
    return level.size() >= 2 && level.front() == '{' && level.back() == '}';
}

} // namespace

std::optional<ControlPath> ControlPath::Parse(std::string_view text, std::string& error) {
    ControlPath path;
    path.text_ = std::string(text);
    std::string_view rest = text;
    if (rest.starts_with("*")) {
        rest.remove_prefix(1);
    } else if (rest.starts_with("<")) {
        const std::size_t close = rest.find('>');
        if (close == std::string_view::npos) {
            error = "expected \"<Layout>\" at the start of \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        path.layout_ = std::string(rest.substr(1, close - 1));
        if (!InputDevice::IsKnownLayout(path.layout_)) {
            error = "unknown layout \"" + path.layout_ + "\" in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        rest.remove_prefix(close + 1);
    } else {
        error = "expected \"<Layout>/control\" or \"*/control\", got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    if (rest.empty()) {
        // A bare "*" would leave both the layout and the levels empty, restricting nothing.
        if (path.layout_.empty()) {
            error = "\"*\" needs a control after it";
            return std::nullopt;
        }
        return path;
    }
    if (rest.front() != '/') {
        error = "expected \"/\" after the device in \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    rest.remove_prefix(1);
    for (const std::string& level : Split(rest, '/')) {
        if (level.empty()) {
            error = "empty control name in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        path.levels_.push_back(level);
    }
    for (const std::string& level : path.levels_) {
        // Checked once all levels are collected, since the rule depends on their number.
        if (IsUsage(level) && path.levels_.size() != 1) {
            error = "a usage stands alone after the device in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
    }
    return path;
}

bool ControlPath::MatchesDevice(const InputDevice& device) const {
    return layout_.empty() || device.IsLayout(layout_);
}

bool ControlPath::Matches(const InputControl& control) const {
    // A path that names just a device matches none of its controls.
    if (levels_.empty() || !MatchesDevice(control.Device())) {
        return false;
    }
    if (IsUsage(levels_.front())) {
        const std::string& level = levels_.front();
        // Strips the braces: "{Submit}" is looked up as "Submit".
        return control.HasUsage(std::string_view(level).substr(1, level.size() - 2));
    }
    const std::vector<std::string> names = Split(control.Name(), '/');
    if (names.size() != levels_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!GlobMatch(levels_[i], names[i])) {
            return false;
        }
    }
    return true;
}

} // namespace Engine
