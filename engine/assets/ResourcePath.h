#pragma once

#include <filesystem>
#include <string_view>

namespace Engine::Detail {

/// A resource path is relative, uses "/" and has no empty, "." or ".." part, so it always
/// names a file under the resource root ("Singletons/EngineSettings").
bool IsValidResourcePath(std::string_view path);

/// The first "content/resources" folder in `start` or one of its parents; empty when none.
std::filesystem::path FindResourceRootUpwards(const std::filesystem::path& start);

} // namespace Engine::Detail
