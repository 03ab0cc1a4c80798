// The match's sounds: each match event plays its bucket at the volume its power gives, in 2D on
// the shared source routed to the effects group.

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "presentation/audio/MatchAudio.h"
#include "presentation/audiomanager/AudioManager.h"
#include "tests/presentation/audio/SoundFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

namespace E = MatchEngine::Events;
using Audio::MatchAudio;
using Halvex::Events::EventManager;

// The power given to every event that takes one. It is large enough that the scaled volumes stay
// well away from zero.
constexpr float P = 20.0f;

// One event and what it should sound like. `bucket` names the bucket and, with "_clip" added, the
// fixture's clip. `volume` is the argument expected to reach the player, before the bucket's own
// volume is applied.
struct Row {
    const char* bucket;
    std::function<void()> raise;
    float volume;
};

const std::vector<Row>& Rows() {
    // Events with a power scale it, and the others have a fixed volume. For the woodwork the value
    // is 20 × 0.75 × 0.0275 = 0.4125, while the goal net, without the last factor, gives 15.
    // MakePlayer builds its buckets from these same rows, so a new row gets its bucket too.
    static const std::vector<Row> rows{
        {"BallHitTheGoalNet", [] { EventManager::Trigger(E::BallHitNetEvent(P)); }, P * 0.75f},
        {"BallHitTheWoodWork", [] { EventManager::Trigger(E::BallHitTheWoodWorkEvent(P)); }, P * 0.75f * 0.0275f},
        {"BallOutByTheNet", [] { EventManager::Trigger(E::BallOutByNetEvent(P)); }, P * 0.75f * 0.0275f},
        {"GoalKeeperHoldTheBall", [] { EventManager::Trigger(E::KeeperSavesTheBallEvent(nullptr, P)); }, P * 0.4f},
        {"PlayerControlBall", [] { EventManager::Trigger(E::PlayerControlBallEvent(nullptr, P)); }, P * 0.4f},
        {"PlayerPass", [] { EventManager::Trigger(E::PlayerPassEvent(nullptr, P)); }, P * 0.0275f},
        {"PlayerCross", [] { EventManager::Trigger(E::PlayerCrossEvent(nullptr, P)); }, P * 0.0275f},
        {"PlayerShoot", [] { EventManager::Trigger(E::PlayerShootEvent(nullptr, P)); }, P * 0.0275f},
        {"PlayerChipShoot", [] { EventManager::Trigger(E::PlayerChipShootEvent(nullptr)); }, 0.4f},
        {"PlayerDisbalanced", [] { EventManager::Trigger(E::PlayerDisbalancedEvent(nullptr)); }, 0.1f},
        {"PlayerSlideTackle", [] { EventManager::Trigger(E::PlayerSlideTackleEvent(nullptr)); }, 0.1f},
        {"PlayerTackled", [] { EventManager::Trigger(E::PlayerTackledEvent(nullptr)); }, 0.1f},
        {"PlayerThrowIn", [] { EventManager::Trigger(E::PlayerThrowInEvent(nullptr)); }, 0.2f},
        {"RefereeLastWhistle", [] { EventManager::TriggerEmpty<E::RefereeLastWhistleEvent>(); }, 0.15f},
        {"RefereeLongWhistle", [] { EventManager::TriggerEmpty<E::RefereeLongWhistleEvent>(); }, 0.15f},
        {"RefereeShortWhistle", [] { EventManager::Trigger(E::RefereeShortWhistleEvent()); }, 0.15f},
    };
    return rows;
}

class MatchSounds : public SoundFixture {
protected:
    /// The match's sound player with every bucket of the table, each at `bucketVolume`.
    MatchAudio& MakePlayer(float bucketVolume = 2.0f) {
        std::vector<std::shared_ptr<::AudioManager::Public::AudioBucket>> buckets;
        for (const Row& row : Rows()) {
            buckets.push_back(Bucket(row.bucket, 1, bucketVolume));
        }
        Engine::Object& object = Make("MatchAudio");
        // The object is switched off before the component is added, so that enabling, which starts
        // the load, happens once audioCollection is set. Adding the component to an active object
        // would enable it with no collection.
        object.SetActive(false);
        auto& player = object.AddComponent<MatchAudio>();
        player.audioCollection = Collection(buckets);
        object.SetActive(true);
        // One frame per clip load, the buckets one after the other.
        RunUntil([&] { return player.isInitialized; }, 100);
        return player;
    }
};

TEST_F(MatchSounds, EveryEventPlaysItsBucketAtTheVolumeOfItsPower) {
    MatchAudio& player = MakePlayer(2.0f);
    ASSERT_TRUE(player.isInitialized);
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.bucket);
        // Counting before and after ties the new shot to this row. The rows need no pause between
        // them because they use different buckets, and the gate is kept per bucket.
        const size_t before = Shots().size();
        row.raise();
        const auto shots = Shots();
        ASSERT_EQ(before + 1, shots.size());
        const auto& shot = shots.back();
        EXPECT_EQ(std::string(row.bucket) + "_clip", shot.clip);
        // A pass should reach 2 × 20 × 0.0275 = 1.1 and the goal net 2 × 15 = 30, so gains above 1
        // are recorded as they are, without a clamp.
        EXPECT_NEAR(2.0f * row.volume, shot.gain, 1e-4f) << "volume argument × the bucket's volume";
        EXPECT_EQ(::AudioManager::Public::AudioManager::SOURCE_2D_NAME, shot.sourceName);
        EXPECT_EQ(Engine::Audio::MixerGroup::SFX, shot.group) << "the effects switch reaches bucket sounds";
    }
    // Volume is the plain power scaling behind the pass and shot rows: 20 × 0.0275 = 0.55.
    EXPECT_NEAR(0.55f, MatchAudio::Volume(20.0f), 1e-6f);
}

TEST_F(MatchSounds, TheReplayGateLetsOneSoundThroughPerBucketEveryFifthOfASecond) {
    MakePlayer();
    auto pass = [] { EventManager::Trigger(E::PlayerPassEvent(nullptr, P)); };
    pass();
    RunFor(0.1);
    pass();
    EventManager::Trigger(E::PlayerShootEvent(nullptr, P)); // another bucket has its own gate
    // The passes are raised at 0, 0.1 and 0.25 seconds, and the middle one is refused. The last
    // comes just 0.15 seconds after that refusal, so it also shows that a refused play does not
    // start the wait again: if it did, one pass would be counted, not two.
    RunFor(0.15);
    pass();
    int passes = 0;
    int shots = 0;
    for (const auto& r : Shots()) {
        passes += r.clip == "PlayerPass_clip" ? 1 : 0;
        shots += r.clip == "PlayerShoot_clip" ? 1 : 0;
    }
    EXPECT_EQ(2, passes);
    EXPECT_EQ(1, shots);
}

TEST_F(MatchSounds, WhilePausedEachBucketPlaysOnceUntilPlayResumes) {
    MakePlayer();
    // The gate runs on game time, which stands still at scale 0. Three seconds of frames therefore
    // never open it again after the first whistle.
    World().GetClock().SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) {
        EventManager::TriggerEmpty<E::RefereeShortWhistleEvent>();
        RunFor(1.0);
    }
    EXPECT_EQ(1u, Shots().size());
    World().GetClock().SetTimeScale(1.0f);
    // Resuming does not open the gate by itself; game time has to move past the fifth of a second
    // first.
    RunFor(0.3);
    EventManager::TriggerEmpty<E::RefereeShortWhistleEvent>();
    EXPECT_EQ(2u, Shots().size());
}

TEST_F(MatchSounds, DisablingReleasesTheClipsAndEnablingAgainPlaysAgain) {
    MatchAudio& player = MakePlayer();
    const std::string key = ClipKey("PlayerPass");
    EXPECT_EQ(1, Engine::AssetCatalogue::ReferenceCount(key));
    player.GetObject().SetActive(false);
    EXPECT_FALSE(Engine::AssetCatalogue::IsLoaded(key));
    // Checked apart from the silence below, since a player that stayed subscribed with its clips
    // released would be silent too.
    EXPECT_EQ(0, EventManager::SubscriberCount<E::PlayerPassEvent>());
    EventManager::Trigger(E::PlayerPassEvent(nullptr, P));
    EXPECT_TRUE(Shots().empty());

    player.GetObject().SetActive(true);
    // The clips were released on disabling, so they have to be loaded again over several frames
    // before an event can be heard.
    RunUntil([&] { return player.isInitialized; }, 100);
    RunFor(0.3);
    EventManager::Trigger(E::PlayerPassEvent(nullptr, P));
    EXPECT_EQ(1u, Shots().size());
    Engine::Destroy(&player.GetObject());
    Step();
    EXPECT_FALSE(Engine::AssetCatalogue::IsLoaded(key)) << "destroying the player releases its clips too";
}

TEST_F(MatchSounds, DestroyedWhileLoadingItLeavesNoClipLoaded) {
    // Four clips in two buckets, at one clip per frame, so that the player can be destroyed while
    // a bucket is only partly loaded.
    std::vector<std::shared_ptr<::AudioManager::Public::AudioBucket>> buckets{Bucket("PlayerPass", 3),
                                                                              Bucket("PlayerShoot")};
    Engine::Object& object = Make("MatchAudio");
    object.SetActive(false);
    object.AddComponent<MatchAudio>().audioCollection = Collection(buckets);
    object.SetActive(true);
    // Stops inside the load: after two frames the four clips cannot all be in.
    Step(2);
    Engine::Destroy(&object);
    // Gives a load that was under way when the player went time to finish. If it then kept its
    // clip, the loop below would find it.
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    // The fixture's keys: the first clip of a bucket has no number, and the following ones end in
    // 1 and 2.
    for (const char* key : {"Test/Clips/PlayerPass_clip", "Test/Clips/PlayerPass_clip1", "Test/Clips/PlayerPass_clip2",
                            "Test/Clips/PlayerShoot_clip"}) {
        EXPECT_FALSE(Engine::AssetCatalogue::IsLoaded(key)) << key;
    }
}

} // namespace
} // namespace Halvex::Tests
