#pragma once

#include <filesystem>
#include <string_view>

namespace Engine::Detail {

/// A resource path is relative, uses "/" and has no empty, "." or ".." part, so it always
/// names a file under the resource root ("Singletons/EngineSettings").
bool IsValidResourcePath(std::string_view path);

/// The resource root: `fromEnvironment` when set and not empty; else the installed content
/// beside the executable in `executableDir` ("../share/halvex/resources" of a `bin/`), when it
/// exists; else the content folder the build was configured with.
std::filesystem::path ChooseResourceRoot(const char* fromEnvironment, const std::filesystem::path& executableDir);

} // namespace Engine::Detail
