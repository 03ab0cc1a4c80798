/*
 * Finds WAV files on disk and gives each a catalogue loader that decodes it on demand.
 * Registration itself decodes nothing: it walks the folder and remembers the keys, which
 * LoadedCount later checks against the catalogue.
 */
#include "engine/audio/AudioClipFiles.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace Engine::Audio {

namespace {

std::vector<std::string>& RegisteredKeys() {
    static std::vector<std::string> keys;
    return keys;
}

} // namespace

int AudioClipFiles::Register(const std::filesystem::path& root, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path base = folder.empty() ? root : root / folder;
    std::error_code ec;
    // A missing folder counts as zero files and is not reported.
    if (!fs::is_directory(base, ec)) {
        return 0;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        // The comparison is case-sensitive, so "Hit.WAV" is skipped.
        if (it->is_regular_file(ec) && it->path().extension() == ".wav") {
            files.push_back(it->path());
        }
    }
    // Directory iteration order is unspecified; sorting makes the registration order repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string key = file.lexically_relative(root).replace_extension().generic_string();
        // A file registered again keeps its single key, so LoadedCount doesn't count it twice.
        if (std::find(RegisteredKeys().begin(), RegisteredKeys().end(), key) == RegisteredKeys().end()) {
            RegisteredKeys().push_back(key);
        }
        // The path and name are captured by value, since the loader can run long after this loop
        // has ended.
        AssetCatalogue::Register<AudioClip>(key, [file, name = file.stem().string()]() {
            std::string error;
            std::shared_ptr<AudioClip> clip = AudioClip::LoadWav(file.string(), name, &error);
            if (!clip) {
                Log::Error("[Audio] {0}", error);
            }
            return clip;
        });
    }
    return static_cast<int>(files.size());
}

int AudioClipFiles::LoadedCount() {
    return static_cast<int>(std::count_if(RegisteredKeys().begin(), RegisteredKeys().end(),
                                          [](const std::string& key) { return AssetCatalogue::IsLoaded(key); }));
}

int AudioClipFiles::RegisterResourceFolder(const std::string& folder) {
    return Register(ResourceStore::Root(), folder);
}

} // namespace Engine::Audio
