#pragma once
/// The WAV files under the resource root as clips by reference: "Audio/Match/Kick_Strong" is
/// `<root>/Audio/Match/Kick_Strong.wav`. Each file is decoded at its first reference and its
/// memory goes when the last reference is released.

#include <filesystem>
#include <string>

namespace Engine::Audio {

class AudioClipFiles {
public:
    /// Registers a catalogue loader for every ".wav" file under `root`/`folder` (recursively),
    /// keyed by its path relative to `root` without the extension. Registering again replaces
    /// the loaders. Returns the number of files.
    static int Register(const std::filesystem::path& root, const std::string& folder);
    /// The same under the resource store's root (ResourceStore::Root()).
    static int RegisterResourceFolder(const std::string& folder);
    /// How many of the registered files are loaded now (held by a reference).
    static int LoadedCount();
};

} // namespace Engine::Audio
