/*
 * Checks resource paths by their text alone, without touching the disk, and picks the content
 * folder from up to three candidates in order.
 */
#include "engine/assets/ResourcePath.h"

namespace Engine::Detail {

bool IsValidResourcePath(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The `<=` gives a trailing slash one more round: for "UI/" `start` reaches 3, the size, and
    // the empty part is refused.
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

std::filesystem::path ChooseResourceRoot(const char* fromEnvironment, const std::filesystem::path& executableDir) {
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        return fromEnvironment;
    }
    if (!executableDir.empty()) {
        const std::filesystem::path installed = (executableDir / HALVEX_INSTALLED_RESOURCE_ROOT).lexically_normal();
        std::error_code ec;
        // With `ec` a failed query does not throw; it counts as no folder.
        if (std::filesystem::is_directory(installed, ec)) {
            return installed;
        }
    }
    return HALVEX_CONFIGURED_RESOURCE_ROOT;
}

} // namespace Engine::Detail
