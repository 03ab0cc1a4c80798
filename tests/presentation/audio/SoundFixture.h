/*
 * Gives the sound tests a silent audio system and buckets whose length and level are known in
 * advance. Bucket registers a factory for each clip in the static asset catalogue and stores just
 * the key, so no clip exists until a player loads the Collection holding it. What is then played
 * is recorded by the audio system, and Shots picks the single plays out of those records in order.
 * The time scale is set to 1 because the buckets' gates wait on game time.
 */
#pragma once
/// A headless world with the null mixer and sound buckets made in code: every bucket holds one
/// clip of its own ("<bucket>_clip", half a second), registered by reference.

#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "presentation/audiomanager/AudioBucket.h"
#include "presentation/audiomanager/AudioCollection.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

class SoundFixture : public HeadlessWorld {
protected:
    static constexpr float CLIP_SECONDS = 0.5f;

    SoundFixture() {
        World().GetClock().SetTimeScale(1.0f);
        audio = Engine::Audio::AudioSystem::Create(World());
    }
    void TearDown() override {
        // The audio system was created on this world, so it goes before the base class takes the
        // world down.
        audio.reset();
        HeadlessWorld::TearDown();
    }

    static std::string ClipKey(const std::string& bucket) { return "Test/Clips/" + bucket + "_clip"; }

    /// A bucket named `name` with `clipCount` clips (registered in the catalogue).
    std::shared_ptr<::AudioManager::Public::AudioBucket> Bucket(const std::string& name, int clipCount = 1,
                                                                float volume = 1.0f) {
        auto bucket = std::make_shared<::AudioManager::Public::AudioBucket>();
        Engine::Detail::AssetIdentity::Set(*bucket, "Test/Buckets/" + name);
        bucket->Volume = volume;
        for (int i = 0; i < clipCount; ++i) {
            // The first clip has no number, so ClipKey alone finds it. Bucket("Kick", 3) registers
            // Kick_clip, Kick_clip1 and Kick_clip2 under Test/Clips/.
            const std::string key = ClipKey(name) + (i == 0 ? "" : std::to_string(i));
            const std::string clipName = name + "_clip" + (i == 0 ? "" : std::to_string(i));
            Engine::AssetCatalogue::Register<Engine::Audio::AudioClip>(key, [clipName] {
                // 0.5 × 1000 = 500 samples at 1000 per second give exactly CLIP_SECONDS, which the
                // tests compare with Play's result.
                return Engine::Audio::AudioClip::FromMono(
                    clipName, 1000, std::vector<float>(static_cast<size_t>(CLIP_SECONDS * 1000), 0.1f));
            });
            bucket->clips.emplace_back(key);
        }
        return bucket;
    }

    std::shared_ptr<::AudioManager::Public::AudioCollection>
    Collection(const std::vector<std::shared_ptr<::AudioManager::Public::AudioBucket>>& buckets) {
        auto collection = std::make_shared<::AudioManager::Public::AudioCollection>();
        collection->buckets = buckets;
        return collection;
    }

    /// The one-shots recorded so far.
    std::vector<Engine::Audio::AudioRecord> Shots() const {
        std::vector<Engine::Audio::AudioRecord> out;
        for (const auto& r : audio->Records()) {
            // Plays on a source and plays at a position are recorded as different kinds; both
            // count as shots here.
            if (r.kind == Engine::Audio::AudioRecordKind::OneShot || r.kind == Engine::Audio::AudioRecordKind::PlayAt) {
                out.push_back(r);
            }
        }
        return out;
    }

    std::unique_ptr<Engine::Audio::AudioSystem> audio;
};

} // namespace Halvex::Tests
