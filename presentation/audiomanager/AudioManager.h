#pragma once
/// Plays the buckets of one loaded collection by id: a random clip of the bucket, behind its
/// replay gate, in 2D on the shared source, at a world position, or once on a given source.

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MathTypes.h"
#include "presentation/audiomanager/AudioCollection.h"

#include <memory>
#include <string_view>

namespace Engine::Audio {
class AudioSource;
}

namespace AudioManager::Public {

class AudioManager {
public:
    /// The global factor of every play.
    static float Volume;
    /// The name of the shared 2D source's object.
    static constexpr const char* SOURCE_2D_NAME = "source2D";

    AudioManager() = default;
    /// Unloads what it loaded.
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    std::shared_ptr<AudioCollection> currentCollection;
    bool isLoading = false;
    bool isLoaded = false;

    /// Does nothing while loading or once loaded; otherwise loads the buckets one after the
    /// other in order, each awaited, then keeps the collection and is loaded.
    Engine::Task<void> LoadCollection(std::shared_ptr<AudioCollection> collection);
    /// When loaded, unloads every bucket of the collection and is no longer loaded.
    void UnloadCollection();
    /// The first bucket named `id`; none (silently) while not loaded, or with a warning when
    /// the collection has no such bucket.
    std::shared_ptr<AudioBucket> FindInCollection(std::string_view id) const;

    /// Plays a random clip of bucket `id` in 2D at `volume` × the bucket's volume × Volume.
    /// Returns the clip's length (s), or 0 when nothing played.
    float Play(std::string_view id, float volume);
    /// The same at a world position, as a positioned one-shot.
    float Play(std::string_view id, const Engine::Vector3& position, float volume);
    /// The same once on `source`.
    float Play(std::string_view id, Engine::Audio::AudioSource& source, float volume);
    /// A random clip of bucket `id`, or none.
    Engine::Asset<Engine::Audio::AudioClip> GetClip(std::string_view id) const;

    /// The shared 2D source, made in the active scene on first use (and again after its scene
    /// went): an object "source2D" with a 2D audio source routed to the effects group, so the
    /// effects switch reaches bucket sounds. Null without a world.
    static Engine::Audio::AudioSource* source2D();

private:
    /// The bucket and clip of a play that passed the gate; none otherwise.
    bool Draw(std::string_view id, bool warnMissing, std::shared_ptr<AudioBucket>& bucket,
              Engine::Asset<Engine::Audio::AudioClip>& clip);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace AudioManager::Public
