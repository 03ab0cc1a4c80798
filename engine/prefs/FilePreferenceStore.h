#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsFileSystem.h"

#include <filesystem>
#include <memory>

namespace Engine {

/// A preference store kept in one JSON file.
///
/// The file is read once, when the store is made. `Save()` writes the whole store to a
/// temporary file beside it, syncs it and renames it over the old one, so an interrupted save
/// leaves the old file or the new one, never a mix. A file that exists but cannot be read
/// (corrupt, truncated, values of the wrong type) is renamed aside to "<file>.bad-<n>", a
/// warning names both files, and the store starts empty. A save that fails is reported as a
/// warning, once for each cause, and the game goes on.
class FilePreferenceStore : public PreferenceStore {
public:
    /// `file` is the store's file (see DefaultPath()); `files` the file operations to use.
    explicit FilePreferenceStore(std::filesystem::path file,
                                 std::shared_ptr<PrefsFileSystem> files = PrefsFileSystem::Real());

    const std::filesystem::path& File() const { return file_; }

    /// "$XDG_DATA_HOME/halvex/prefs.json", or "~/.local/share/halvex/prefs.json" when
    /// XDG_DATA_HOME is unset or not absolute.
    static std::filesystem::path DefaultPath();

    /// The file's text for `values`: the format Save() writes.
    static std::string Serialize(const Values& values);
    /// Parses the text of a store file. False with `error` set when it is not a valid store.
    static bool Parse(std::string_view text, Values& values, std::string& error);

protected:
    bool Persist(const Values& values) override;

private:
    void Load();
    void KeepAside(const std::string& reason);

    std::filesystem::path file_;
    std::shared_ptr<PrefsFileSystem> files_;
    /// Why the last save failed; empty after a save that worked.
    std::string lastFailure_;
};

} // namespace Engine
