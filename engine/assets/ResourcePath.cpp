#include "engine/assets/ResourcePath.h"

namespace Engine::Detail {

bool IsValidResourcePath(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::filesystem::path FindResourceRootUpwards(const std::filesystem::path& start) {
    std::error_code ec;
    for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        std::filesystem::path candidate = dir / "content" / "resources";
        if (std::filesystem::is_directory(candidate, ec)) {
            return candidate;
        }
        if (dir == dir.parent_path()) {
            break;
        }
    }
    return {};
}

} // namespace Engine::Detail
