#pragma once
/// Enum reflection without macros. Game code describes an enum once, in declaration order:
///
///     template <> struct Engine::EnumInfo<DayTimes> {
///         static constexpr std::array MEMBERS{
///             std::pair{DayTimes::Morning, std::string_view("Morning")}, ...};
///     };
///
/// and gets member names, lookup by name and flag texts from it.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

/// Specialised per enum with `static constexpr std::array<std::pair<E, std::string_view>, N>
/// MEMBERS`, the members in declaration order.
template <class E> struct EnumInfo;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    { EnumInfo<E>::MEMBERS.size() } -> std::convertible_to<std::size_t>;
    { EnumInfo<E>::MEMBERS[0].first } -> std::convertible_to<E>;
    { EnumInfo<E>::MEMBERS[0].second } -> std::convertible_to<std::string_view>;
};

namespace Detail {
template <class E> constexpr auto EnumBits(E value) {
    return static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(value);
}
} // namespace Detail

/// Names of the members in declaration order.
template <ReflectedEnum E> constexpr auto EnumNames() {
    constexpr auto& members = EnumInfo<E>::MEMBERS;
    std::array<std::string_view, members.size()> names{};
    for (std::size_t i = 0; i < members.size(); ++i) {
        names[i] = members[i].second;
    }
    return names;
}

/// The name of the first member with this value; the value in decimal when no member has it.
template <ReflectedEnum E> std::string EnumName(E value) {
    for (const auto& [member, name] : EnumInfo<E>::MEMBERS) {
        if (member == value) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

/// EnumName as a log argument, `Log::Info("[Foul] {0}", EnumNameOf{type})`: the name is made
/// only when the line is written (the log skips lines nobody reads, and a name made for one
/// such line would be allocated all the same).
template <ReflectedEnum E> struct EnumNameOf {
    E value;
};

/// The member named exactly `name` (ordinal, case-sensitive). Returns false and leaves `out`
/// unchanged when there is none.
template <ReflectedEnum E> bool TryParseEnum(std::string_view name, E& out) {
    for (const auto& [member, memberName] : EnumInfo<E>::MEMBERS) {
        if (memberName == name) {
            out = member;
            return true;
        }
    }
    return false;
}

/// A flags value as text. A value that is itself a member (0 included) gives that member's
/// name. Otherwise members are taken greedily from the largest value down while they fit in
/// the bits left, and their names are joined by ", " in ascending value order
/// ("Goalkeeper, Defender"). Bits that no member covers, or 0 without a member for it, make
/// the whole value read as a decimal number.
template <ReflectedEnum E> std::string FlagsToString(E flags) {
    constexpr auto& members = EnumInfo<E>::MEMBERS;
    for (const auto& [member, name] : members) {
        if (member == flags) {
            return std::string(name);
        }
    }
    // Largest first, so a combined member wins over its parts; aliases keep declaration order.
    std::array<std::size_t, members.size()> order{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto bitsOf = [&](std::size_t i) { return Detail::EnumBits(members[i].first); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return bitsOf(a) > bitsOf(b); });
    std::vector<std::size_t> chosen;
    auto left = Detail::EnumBits(flags);
    for (const std::size_t i : order) {
        const auto bits = bitsOf(i);
        if (bits != 0 && (left & bits) == bits) {
            chosen.push_back(i);
            left = static_cast<decltype(left)>(left & ~bits);
        }
    }
    // Zero without a zero member, like bits no member covers, can only read as a number.
    if (left != 0 || chosen.empty()) {
        return std::to_string(static_cast<std::underlying_type_t<E>>(flags));
    }
    std::string text;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (!text.empty()) {
            text += ", ";
        }
        text += members[*it].second;
    }
    return text;
}

/// The part of a member name before its first "_" ("Pass_R" → "Pass"); the whole name when it
/// has none.
constexpr std::string_view EnumPrefix(std::string_view name) {
    return name.substr(0, name.find('_'));
}

} // namespace Engine

template <Engine::ReflectedEnum E>
struct fmt::formatter<Engine::EnumNameOf<E>> : fmt::formatter<std::string_view> {
    template <class Context> auto format(const Engine::EnumNameOf<E>& name, Context& context) const {
        return fmt::formatter<std::string_view>::format(Engine::EnumName(name.value), context);
    }
};
