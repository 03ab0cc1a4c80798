/*
 * Loads, counts and hands out the clips of one bucket, which several audio managers may share.
 * Each Load adds a user and each Unload takes one away; the clips are released once nobody uses
 * them. The replay gate is shared as well, so a play through one manager also holds back the
 * others.
 */
#include "presentation/audiomanager/AudioBucket.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <exception>

namespace AudioManager::Public {

// A Load still waiting on a clip holds its own share of this flag and learns from it that the
// bucket is gone.
AudioBucket::~AudioBucket() { *alive_ = false; }

void AudioBucket::Describe(Engine::AssetFields& f) {
    DataAsset::Describe(f);
    f.Field("clips", clips);
    f.Field("playOffset", playOffset);
    f.Field("nextPlay", nextPlay);
    f.Field("Volume", Volume);
}

Engine::Task<void> AudioBucket::Load() {
    // Counted before the early returns, so each Load needs its own Unload even when it had nothing
    // to load.
    ++users_;
    if (IsLoaded) {
        co_return;
    }
    if (clips.empty()) {
        Engine::Log::Warning("[AudioAsset] has no clips.");
        co_return;
    }
    if (isLoading) {
        co_return;
    }
    isLoading = true;
    // A fresh load starts with an open gate: the game clock of an earlier world means nothing.
    nextPlay = 0.0f;
    LoadedClips.assign(clips.size(), {});
    const std::shared_ptr<bool> alive = alive_;
    for (size_t i = 0; i < clips.size(); ++i) {
        // Copied because clips dies with the bucket, and the key may be needed after that.
        const std::string key = clips[i].key;
        auto operation = clips[i].LoadAsync();
        Engine::Asset<Engine::Audio::AudioClip> clip;
        try {
            clip = co_await operation;
        } catch (const std::exception& e) {
            if (*alive) {
                Engine::Log::Warning("[AudioAsset] {0}: {1}", Name(), e.what());
            }
        }
        if (!*alive) {
            // The bucket went while its clip loaded: nobody else can release that reference.
            if (operation->Succeeded()) {
                Engine::AssetCatalogue::Drop(key);
            }
            co_return;
        }
        LoadedClips[i] = clip;
    }
    isLoading = false;
    if (users_ == 0) {
        // Every user unloaded it while it was loading.
        ReleaseClips();
        co_return;
    }
    IsLoaded = true;
}

void AudioBucket::Unload() {
    if (users_ > 0) {
        --users_;
    }
    // While clips are still loading, the release is left to Load, which checks the count at its
    // end.
    if (users_ > 0 || !IsLoaded) {
        return;
    }
    ReleaseClips();
}

void AudioBucket::ReleaseClips() {
    for (Engine::AssetRef<Engine::Audio::AudioClip>& clip : clips) {
        if (clip.LoadCount() > 0) {
            clip.Release();
        }
    }
    LoadedClips.clear();
    IsLoaded = false;
}

Engine::Asset<Engine::Audio::AudioClip> AudioBucket::RandomClip() const {
    if (LoadedClips.empty()) {
        return {};
    }
    // A failed clip keeps its slot, so the result can be empty: with one failure among three
    // clips, one draw in three.
    return LoadedClips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(LoadedClips.size())))];
}

bool AudioBucket::GetPlayPermission() {
    const float now = Engine::Time::GameTime();
    if (now < nextPlay) {
        return false;
    }
    // Counted from this play: with an offset of 0.2, a play at 10.0 blocks one at 10.1, and that
    // refusal does not move the gate.
    nextPlay = now + playOffset;
    return true;
}

} // namespace AudioManager::Public
