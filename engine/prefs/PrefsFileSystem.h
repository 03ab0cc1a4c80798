#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace Engine {

/// The file operations the file preference store is built on. Every operation is real
/// (POSIX); a test derives from this class and overrides one operation to make it fail,
/// which is how a crash or a full disk between two writes is simulated.
class PrefsFileSystem {
public:
    virtual ~PrefsFileSystem() = default;

    /// Reads the whole file into `contents`. A missing file gives `std::errc::no_such_file_or_directory`.
    virtual std::error_code ReadAll(const std::filesystem::path& file, std::string& contents);
    /// Creates or truncates `file`, writes `contents`, flushes and fsyncs it.
    virtual std::error_code WriteDurably(const std::filesystem::path& file, std::string_view contents);
    /// Renames `from` over `to` in one step, then fsyncs the directory so the rename survives power loss.
    virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual std::error_code Remove(const std::filesystem::path& file);
    virtual std::error_code CreateDirectories(const std::filesystem::path& dir);
    virtual bool Exists(const std::filesystem::path& file);

    /// The shared real file system.
    static std::shared_ptr<PrefsFileSystem> Real();
};

} // namespace Engine
