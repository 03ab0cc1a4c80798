// The shipped sound data: the match's, the crowd's and the menus' collections name the buckets
// their players ask for, and every clip they reference loads with a sensible length.

#include "content/match/CrowdAmbience.h"
#include "content/media/SoundMedia.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ResourceStore.h"
#include "presentation/audiomanager/AudioCollection.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using ::AudioManager::Public::AudioCollection;

// Reads the real sound data instead of buckets made in code. The resource root is static, so it is
// set for each test and does not depend on what an earlier test left there.
class ShippedSounds : public HeadlessWorld {
protected:
    ShippedSounds() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Content::RegisterSounds();
    }

    // Checks a collection while gathering its names. A missing collection is reported and gives an
    // empty set, and a null bucket is reported and skipped, so one bad entry does not hide the
    // rest. The set drops order and repeats, so callers compare names alone.
    std::set<std::string> BucketIds(const char* path) {
        std::set<std::string> ids;
        auto collection = Engine::ResourceStore::Get<AudioCollection>(path);
        EXPECT_TRUE(collection) << path;
        if (collection) {
            for (const auto& bucket : collection->Buckets()) {
                EXPECT_TRUE(bucket) << path;
                if (bucket) {
                    ids.insert(bucket->Name());
                    EXPECT_FALSE(bucket->clips.empty()) << bucket->Name();
                    EXPECT_GT(bucket->Volume, 0.0f) << bucket->Name();
                }
            }
        }
        return ids;
    }
};

TEST_F(ShippedSounds, TheCollectionsHoldTheBucketsTheirPlayersAskFor) {
    const std::set<std::string> match{"BallHitTheGoalNet", "BallHitTheWoodWork", "BallOutByTheNet",
                                      "GoalKeeperHoldTheBall", "PlayerControlBall", "PlayerPass",
                                      "PlayerCross", "PlayerShoot", "PlayerChipShoot", "PlayerDisbalanced",
                                      "PlayerSlideTackle", "PlayerTackled", "PlayerThrowIn",
                                      "RefereeLastWhistle", "RefereeLongWhistle", "RefereeShortWhistle"};
    // Equality works both ways: a bucket that is missing fails, and so does one that is not on the
    // list. The menus are checked below for a single name, so they may hold others freely.
    EXPECT_EQ(match, BucketIds(Content::MATCH_SOUND_COLLECTION));
    EXPECT_EQ((std::set<std::string>{"Crowd_Ambience", "Crowd_Swell", "Crowd_Cheer"}),
              BucketIds(Content::CrowdAmbience::COLLECTION));
    EXPECT_TRUE(BucketIds("Audio/Collections/MenuSounds").count("POINTER_ENTER"));
}

TEST_F(ShippedSounds, EveryReferencedClipLoads) {
    for (const char* path :
         {Content::MATCH_SOUND_COLLECTION, Content::CrowdAmbience::COLLECTION, "Audio/Collections/MenuSounds"}) {
        auto collection = Engine::ResourceStore::Get<AudioCollection>(path);
        ASSERT_TRUE(collection) << path;
        for (const auto& bucket : collection->Buckets()) {
            for (const auto& clip : bucket->clips) {
                // A fresh reference for each clip, released at the end of the pass, so the clips
                // are held one at a time and do not pile up over three collections.
                Engine::AssetRef<Engine::Audio::AudioClip> ref(clip.key);
                auto load = ref.LoadAsync();
                // The load completes in a frame and not in the call, so Succeeded can be read
                // after one step.
                Step();
                ASSERT_TRUE(load->Succeeded()) << clip.key << ": " << load->Error();
                // Borrowed from the loaded asset, so it is used before the Release below.
                const Engine::Audio::AudioClip* c = load->Result()->Get();
                EXPECT_GT(c->Length(), 0.05f) << clip.key;
                EXPECT_LT(c->Length(), 20.0f) << clip.key;
                ref.Release();
            }
        }
    }
}

/// The shipped clip at `key`, loaded (and released by the caller's reference going).
struct LoadedClip {
    // Holding `ref` keeps the load counted, and `clip` gives access to the samples. Both stay
    // together for as long as a test reads them.
    Engine::AssetRef<Engine::Audio::AudioClip> ref;
    Engine::Asset<Engine::Audio::AudioClip> clip;
};

// Lets a test read sample data directly. Samples returns a reference into a loaded clip, so each
// clip it loads stays in loaded_ until the fixture is destroyed. A test can then hold several at
// once, as the comparison of two kicks does.
class ShippedClips : public ShippedSounds {
protected:
    const Engine::Audio::ClipSamples& Samples(const std::string& key) {
        // The entry is stored before the load, so the destructor releases it however the test
        // ends. The unique_ptr keeps it in place when the vector grows.
        loaded_.push_back(std::make_unique<LoadedClip>());
        LoadedClip& l = *loaded_.back();
        l.ref = Engine::AssetRef<Engine::Audio::AudioClip>(key);
        auto load = l.ref.LoadAsync();
        Step();
        // EXPECT, because googletest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(load->Succeeded()) << key;
        l.clip = *load->Result();
        return *l.clip->Samples();
    }
    ~ShippedClips() override {
        for (auto& l : loaded_) {
            l->ref.Release();
        }
    }

    // The root of the mean square. The sum is kept in double because a clip adds up many thousands
    // of small squares, and an empty input gives 0 instead of dividing by zero.
    static float Rms(const std::vector<float>& x) {
        double sum = 0.0;
        for (float s : x) {
            sum += static_cast<double>(s) * s;
        }
        return x.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
    }
    /// The samples through a one-pole low-pass at `hz`.
    static std::vector<float> LowPass(const Engine::Audio::ClipSamples& pcm, float hz) {
        // The share of the gap to the input that the output closes per sample. At 250 Hz and a
        // rate of 44100, for instance, it is 1 − exp(−0.0356), about 0.035, so slow waves are
        // followed and fast ones mostly averaged away.
        const float a = 1.0f - std::exp(-2.0f * 3.14159265f * hz / static_cast<float>(pcm.sampleRate));
        std::vector<float> out;
        float y = 0.0f;
        for (float s : pcm.data) {
            y += a * (s - y);
            out.push_back(y);
        }
        return out;
    }

private:
    std::vector<std::unique_ptr<LoadedClip>> loaded_;
};

TEST_F(ShippedClips, EveryClipIsNormalisedAndStartsAndEndsWithoutAClick) {
    for (const char* path :
         {Content::MATCH_SOUND_COLLECTION, Content::CrowdAmbience::COLLECTION, "Audio/Collections/MenuSounds"}) {
        for (const auto& bucket : Engine::ResourceStore::Get<AudioCollection>(path)->Buckets()) {
            for (const auto& clipKey : bucket->clips) {
                SCOPED_TRACE(clipKey.key);
                const auto& pcm = Samples(clipKey.key);
                // Stops before front() and back() are called on an empty clip, which would be
                // undefined.
                ASSERT_GT(pcm.data.size(), 100u);
                float peak = 0.0f;
                for (float s : pcm.data) {
                    peak = std::max(peak, std::fabs(s));
                }
                EXPECT_GT(peak, 0.6f) << "normalised";
                EXPECT_LE(peak, 0.9f) << "with headroom";
                // A clip that starts or ends away from zero makes the output jump from or to
                // silence, which is heard as a click. The crowd's ambience is exempt from this and
                // is held to the peak limits alone.
                if (clipKey.key != "Audio/Match/Crowd_Ambience") {
                    EXPECT_LT(std::fabs(pcm.data.front()), 0.01f);
                    EXPECT_LT(std::fabs(pcm.data.back()), 0.01f);
                }
            }
        }
    }
}

TEST_F(ShippedClips, AWhistleHasItsPitchAndAKickIsShortAndLow) {
    const auto& whistle = Samples("Audio/Match/Whistle_Long");
    int crossings = 0;
    for (size_t i = 1; i < whistle.data.size(); ++i) {
        // Counts changes of sign between neighbouring samples, with zero taken as positive.
        crossings += (whistle.data[i - 1] < 0.0f) != (whistle.data[i] < 0.0f) ? 1 : 0;
    }
    const float seconds = static_cast<float>(whistle.data.size()) / static_cast<float>(whistle.sampleRate);
    // A tone crosses zero twice per cycle, hence the 2: 6000 crossings in one second would mean
    // 3000 Hz, inside the band expected here.
    const float pitch = static_cast<float>(crossings) / (2.0f * seconds);
    EXPECT_GT(pitch, 2500.0f);
    EXPECT_LT(pitch, 3400.0f);

    for (const char* key : {"Audio/Match/Kick_Soft_1", "Audio/Match/Kick_Medium_1", "Audio/Match/Kick_Strong_1"}) {
        SCOPED_TRACE(key);
        const auto& kick = Samples(key);
        EXPECT_LT(static_cast<float>(kick.data.size()) / static_cast<float>(kick.sampleRate), 0.35f);
        // The limit is on amplitude. Energy goes with its square, so 0.7 means that the part below
        // about 250 Hz holds at least 0.49 of the whole.
        EXPECT_GT(Rms(LowPass(kick, 250.0f)), 0.7f * Rms(kick.data)) << "most of its energy is low";
    }
    // Compares numbers of samples, which stand for length as long as both clips have the same
    // sample rate.
    EXPECT_GT(Samples("Audio/Match/Kick_Strong_1").data.size(), Samples("Audio/Match/Kick_Soft_1").data.size())
        << "a strong kick rings longer";
}

} // namespace
} // namespace Halvex::Tests
