/*
 * Turns a type's runtime information into a dotted full name and a short name cut from it. Both
 * public lookups go through one cache, so a type is demangled only on its first request.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <unordered_map>

namespace Engine {

namespace Detail {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter; on failure the raw
    // type_info name is used instead.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = status == 0 && raw ? std::string(raw.get()) : std::string(info.name());
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Skips the second colon too, so "A::B" becomes "A.B"; a lone colon is copied unchanged.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

// For "A.Box<B.C>" the dot inside the brackets is met at depth 1 and ignored, giving "Box<B.C>"; a
// name without an outer dot comes back whole.
std::string ShortNameOf(const std::string& fullName) {
    // The last dot outside template brackets separates the namespace from the name.
    int depth = 0;
    size_t cut = std::string::npos;
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == '.' && depth == 0) {
            cut = i;
        }
    }
    return cut == std::string::npos ? fullName : fullName.substr(cut + 1);
}

} // namespace Detail

namespace {
struct Names {
    std::string full;
    std::string shortName;
};

const Names& NamesOf(const std::type_info& info) {
    // Entries are never erased and rehashing does not move them, so returned references stay
    // valid.
    static std::unordered_map<std::type_index, Names> cache;
    auto it = cache.find(std::type_index(info));
    if (it == cache.end()) {
        std::string full = Detail::DemangledName(info);
        std::string shortName = Detail::ShortNameOf(full);
        it = cache.emplace(std::type_index(info), Names{std::move(full), std::move(shortName)}).first;
    }
    return it->second;
}
} // namespace

const std::string& FullTypeName(const std::type_info& info) {
    return NamesOf(info).full;
}
const std::string& ShortTypeName(const std::type_info& info) {
    return NamesOf(info).shortName;
}

} // namespace Engine
