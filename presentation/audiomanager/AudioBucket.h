#pragma once
/// A sound bucket: a few interchangeable clips, a volume and a replay gate. Its asset name is
/// the bucket's id. One bucket asset can sit in several collections: it counts the players that
/// loaded it and lets its clips go when the last of them unloads it, once.

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

namespace AudioManager::Public {

class AudioBucket : public Engine::DataAsset {
public:
    AudioBucket() = default;
    ~AudioBucket() override;
    AudioBucket(const AudioBucket&) = delete;
    AudioBucket& operator=(const AudioBucket&) = delete;

    std::vector<Engine::AssetRef<Engine::Audio::AudioClip>> clips;
    /// Minimum game time between two plays (s).
    float playOffset = 0.2f;
    /// Game time before which the bucket stays silent.
    float nextPlay = 0.0f;
    float Volume = 1.0f;

    /// The loaded clips in the order of `clips` (a clip that failed to load is an empty slot).
    std::vector<Engine::Asset<Engine::Audio::AudioClip>> LoadedClips;
    bool isLoading = false;
    bool IsLoaded = false;

    void Describe(Engine::AssetFields& f) override;

    /// Loads the clips one after the other, each awaited. Counts the caller as a user also when
    /// the bucket is loaded or loading already (then it returns at once).
    Engine::Task<void> Load();
    /// Drops the caller's use; the last user's unload releases every clip reference, so that a
    /// later Load loads them again.
    void Unload();
    /// A loaded clip at a uniform random index; empty when none is loaded.
    Engine::Asset<Engine::Audio::AudioClip> RandomClip() const;
    /// The replay gate: true, and the gate moved on by `playOffset`, once game time has reached
    /// `nextPlay`.
    bool GetPlayPermission();

    /// Players holding the bucket loaded (or loading).
    int Users() const { return users_; }

private:
    void ReleaseClips();

    int users_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace AudioManager::Public
