/*
 * Loads a collection bucket by bucket, then plays its clips by id. Each Play goes through Draw,
 * which finds the bucket, asks its replay gate and picks a clip; the overloads differ in where the
 * clip sounds. Buckets count their users, so a manager has to give back each bucket it loaded
 * exactly once, even when it is destroyed during a load. The 2D source and the global volume are
 * shared by all managers, while the collection and its load state belong to one.
 */
#include "presentation/audiomanager/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerGroup.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <string>

namespace AudioManager::Public {

namespace {

Engine::Ref<Engine::Audio::AudioSource>& Source2DSlot() {
    static Engine::Ref<Engine::Audio::AudioSource> slot;
    return slot;
}

} // namespace

float AudioManager::Volume = 1.0f;

AudioManager::~AudioManager() {
    *alive_ = false;
    // During a load this does nothing, as isLoaded is still false; the waiting LoadCollection sees
    // the cleared flag and returns its buckets itself.
    UnloadCollection();
}

// The collection is taken by value so that the coroutine's share keeps the bucket list alive
// across the waits.
Engine::Task<void> AudioManager::LoadCollection(std::shared_ptr<AudioCollection> collection) {
    // A request for another collection is ignored too, until the present one is unloaded.
    if (isLoading || isLoaded) {
        co_return;
    }
    isLoading = true;
    const std::shared_ptr<bool> alive = alive_;
    if (collection) {
        const auto& buckets = collection->Buckets();
        for (size_t i = 0; i < buckets.size(); ++i) {
            if (!buckets[i]) {
                continue;
            }
            co_await buckets[i]->Load();
            if (!*alive) {
                // The player went while loading: give back what it took.
                for (size_t j = 0; j <= i; ++j) {
                    // Includes bucket i, because its Load counted this manager as a user before
                    // the wait.
                    if (buckets[j]) {
                        buckets[j]->Unload();
                    }
                }
                co_return;
            }
        }
    }
    // Members are written only after the last wait and its alive check. A null collection also
    // ends up as loaded, with no buckets to find.
    currentCollection = std::move(collection);
    isLoading = false;
    isLoaded = true;
}

void AudioManager::UnloadCollection() {
    // Guards against giving a use back twice, which could release clips that another manager still
    // plays from.
    if (!isLoaded) {
        return;
    }
    if (currentCollection) {
        for (const std::shared_ptr<AudioBucket>& bucket : currentCollection->Buckets()) {
            if (bucket) {
                bucket->Unload();
            }
        }
    }
    // The collection pointer stays set; this flag is what closes lookups and lets LoadCollection
    // run again.
    isLoaded = false;
}

std::shared_ptr<AudioBucket> AudioManager::FindInCollection(std::string_view id) const {
    if (!isLoaded || !currentCollection) {
        return nullptr;
    }
    for (const std::shared_ptr<AudioBucket>& bucket : currentCollection->Buckets()) {
        if (bucket && bucket->Name() == id) {
            return bucket;
        }
    }
    Engine::Log::Warning("bucket " + std::string(id) + " is not found in collection.");
    return nullptr;
}

bool AudioManager::Draw(std::string_view id, bool warnMissing, std::shared_ptr<AudioBucket>& bucket,
                        Engine::Asset<Engine::Audio::AudioClip>& clip) {
    bucket = FindInCollection(id);
    if (!bucket) {
        if (warnMissing) {
            Engine::Log::Warning("Bucket not found " + std::string(id));
        }
        return false;
    }
    // A bucket that never loaded (no clips), is still loading, or was let go plays nothing.
    if (!bucket->IsLoaded || !bucket->GetPlayPermission()) {
        return false;
    }
    clip = bucket->RandomClip();
    // The slot of a clip that failed to load is empty, so a draw can fail here although the gate
    // has already moved on.
    return static_cast<bool>(clip);
}

float AudioManager::Play(std::string_view id, float volume) {
    std::shared_ptr<AudioBucket> bucket;
    Engine::Asset<Engine::Audio::AudioClip> clip;
    if (!Draw(id, true, bucket, clip)) {
        return 0.0f;
    }
    if (Engine::Audio::AudioSource* source = source2D()) {
        // The three factors multiply: a global 1.0, a bucket at 0.5 and a request of 0.55 give
        // 0.275.
        source->PlayOnce(clip, Volume * bucket->Volume * volume);
    }
    return clip->Length();
}

float AudioManager::Play(std::string_view id, const Engine::Vector3& position, float volume) {
    std::shared_ptr<AudioBucket> bucket;
    Engine::Asset<Engine::Audio::AudioClip> clip;
    // Passing false leaves out Draw's own warning; FindInCollection still logs a missing bucket.
    if (!Draw(id, false, bucket, clip)) {
        return 0.0f;
    }
    Engine::Audio::AudioSource::PlayAt(clip, position, bucket->Volume * volume * Volume,
                                       Engine::Audio::MixerGroup::SFX);
    return clip->Length();
}

float AudioManager::Play(std::string_view id, Engine::Audio::AudioSource& source, float volume) {
    std::shared_ptr<AudioBucket> bucket;
    Engine::Asset<Engine::Audio::AudioClip> clip;
    if (!Draw(id, false, bucket, clip)) {
        return 0.0f;
    }
    source.PlayOnce(clip, bucket->Volume * volume * Volume);
    return clip->Length();
}

// Neither asks nor moves the replay gate, so fetching a clip does not delay the bucket's next
// play.
Engine::Asset<Engine::Audio::AudioClip> AudioManager::GetClip(std::string_view id) const {
    std::shared_ptr<AudioBucket> bucket = FindInCollection(id);
    return bucket ? bucket->RandomClip() : Engine::Asset<Engine::Audio::AudioClip>{};
}

Engine::Audio::AudioSource* AudioManager::source2D() {
    Engine::Ref<Engine::Audio::AudioSource>& slot = Source2DSlot();
    if (Engine::Audio::AudioSource* source = slot.Get()) {
        return source;
    }
    // The source needs an object in a world to live on, so none can be made without one.
    if (Engine::World::Active() == nullptr) {
        return nullptr;
    }
    Engine::Object& object = Engine::Object::Create(SOURCE_2D_NAME);
    auto& source = object.AddComponent<Engine::Audio::AudioSource>();
    source.SetSpatialBlend(0.0f);
    source.SetOutputGroup(Engine::Audio::MixerGroup::SFX);
    // Remembered for later calls, so that each play reuses this source instead of adding another
    // object.
    slot = source.Self<Engine::Audio::AudioSource>();
    return &source;
}

} // namespace AudioManager::Public
