// The bucket player: loading, the lookup warnings, the shared 2D source and buckets shared by
// two collections.

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "presentation/audiomanager/AudioManager.h"
#include "tests/presentation/audio/SoundFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace Halvex::Tests {
namespace {

using ::AudioManager::Public::AudioManager;
using Engine::LogLevel;

// Player tests run on real frames: LoadCollection is a task that advances with them, so nothing is
// ready in the call that starts it. ASSERT_TRUE in Load leaves just this helper, so a test whose
// load fails carries on into its own checks.
class BucketPlayer : public SoundFixture {
protected:
    /// Loads `manager` with `collection`, running frames until it is loaded.
    void Load(AudioManager& manager, std::shared_ptr<::AudioManager::Public::AudioCollection> collection) {
        Engine::Spawn(manager.LoadCollection(std::move(collection)));
        RunUntil([&] { return manager.isLoaded; }, 100);
        ASSERT_TRUE(manager.isLoaded);
    }
};

TEST_F(BucketPlayer, NothingPlaysBeforeTheCollectionHasLoaded) {
    AudioManager manager;
    // Started without running a frame, which leaves the manager in the loading state that the next
    // three checks need. Load would have stepped past it.
    Engine::Spawn(manager.LoadCollection(Collection({Bucket("Kick")})));
    EXPECT_TRUE(manager.isLoading);
    EXPECT_EQ(0.0f, manager.Play("Kick", 1.0f));
    EXPECT_EQ(0, LogLines().Count("bucket Kick is not found in collection.")) << "the lookup is silent while loading";
    RunUntil([&] { return manager.isLoaded; }, 100);
    EXPECT_EQ(CLIP_SECONDS, manager.Play("Kick", 1.0f)) << "the clip's length";
}

TEST_F(BucketPlayer, AMissingBucketWarnsAndPlaysNothing) {
    AudioManager manager;
    Load(manager, Collection({Bucket("Kick")}));
    EXPECT_EQ(0.0f, manager.Play("Whistle", 1.0f));
    EXPECT_EQ(1, LogLines().Count("bucket Whistle is not found in collection."));
    // Playing without a position logs two lines for a missing name, one from the lookup and one
    // from Play itself. The positioned call below adds just the lookup's, so the counts end at 2
    // and 1.
    EXPECT_EQ(1, LogLines().Count("Bucket not found Whistle"));
    EXPECT_EQ(0.0f, manager.Play("Whistle", Engine::Vector3(1.0f, 0.0f, 2.0f), 1.0f));
    EXPECT_EQ(2, LogLines().Count("bucket Whistle is not found in collection."));
    EXPECT_EQ(1, LogLines().Count("Bucket not found Whistle")) << "the positioned play skips the second warning";
    EXPECT_TRUE(Shots().empty());
}

TEST_F(BucketPlayer, ABucketWithoutClipsNeverLoadsAndPlaysNothing) {
    AudioManager manager;
    // A bucket with no clips does not hold up its collection: the manager still reports isLoaded
    // while this bucket's own IsLoaded stays false. A loaded manager is therefore no proof that a
    // given bucket can play.
    Load(manager, Collection({Bucket("Empty", 0), Bucket("Kick")}));
    EXPECT_EQ(1, LogLines().Count("[AudioAsset] has no clips."));
    EXPECT_FALSE(manager.FindInCollection("Empty")->IsLoaded);
    EXPECT_EQ(0.0f, manager.Play("Empty", 1.0f));
    EXPECT_TRUE(Shots().empty());
}

TEST_F(BucketPlayer, PositionedAndOnSourcePlaysUseTheSameGateAndVolumes) {
    AudioManager manager;
    Load(manager, Collection({Bucket("Post", 1, 0.5f)}));
    // Volume is static and so shared by every player, which is why it goes back to 1 before the
    // next play. The later on-source gain is then 0.5 × 0.6 × 1 = 0.3.
    AudioManager::Volume = 2.0f;
    EXPECT_EQ(CLIP_SECONDS, manager.Play("Post", Engine::Vector3(30.0f, 0.0f, 10.0f), 0.8f));
    AudioManager::Volume = 1.0f;
    // No time has passed since the positioned play, so this one is refused and leaves no record.
    // That is why two shots are expected below, not three.
    EXPECT_EQ(0.0f, manager.Play("Post", 1.0f)) << "the gate is the bucket's";
    // Long enough for the bucket's gate of a fifth of a second to open again.
    RunFor(0.25);
    auto& speaker = Make("Speaker").AddComponent<Engine::Audio::AudioSource>();
    EXPECT_EQ(CLIP_SECONDS, manager.Play("Post", speaker, 0.6f));
    const auto shots = Shots();
    ASSERT_EQ(2u, shots.size());
    EXPECT_EQ(Engine::Audio::AudioRecordKind::PlayAt, shots[0].kind);
    EXPECT_NEAR(0.8f, shots[0].gain, 1e-5f) << "0.5 × 0.8 × 2";
    EXPECT_EQ(Engine::Audio::MixerGroup::SFX, shots[0].group);
    EXPECT_EQ("Speaker", shots[1].sourceName);
    EXPECT_NEAR(0.3f, shots[1].gain, 1e-5f);
}

TEST_F(BucketPlayer, TheShared2DSourceIsMadeAgainAfterItsSceneWentAndFollowsTheEffectsSwitch) {
    Engine::SceneRegistry::Register("SoundTestEmpty", [](Engine::Scene&) {});
    AudioManager manager;
    Load(manager, Collection({Bucket("Click")}));
    manager.Play("Click", 1.0f);
    Engine::Audio::AudioSource* first = AudioManager::source2D();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0.0f, first->SpatialBlend());
    EXPECT_EQ(Engine::Audio::MixerGroup::SFX, first->OutputGroup());
    // The reference turns false when its source dies, which the raw pointer `first` cannot show.
    // After the scene load `first` must not be dereferenced.
    const Engine::Ref<Engine::Audio::AudioSource> old = first->Self<Engine::Audio::AudioSource>();

    audio->SetParameter("SfxVolume", -80.0f);
    // Room for 256 frames of two channels. The fixture's clips hold a constant 0.1, so a sound
    // leaking through would lift the largest sample above zero, and checking the maximum is
    // enough.
    std::vector<float> mix(2 * 256);
    audio->Voices().Render(mix.data(), 256);
    EXPECT_EQ(0.0f, *std::max_element(mix.begin(), mix.end())) << "effects off silences bucket sounds";
    audio->SetParameter("SfxVolume", 0.0f);

    auto load = World().LoadSceneAsync("SoundTestEmpty");
    RunUntil([&] { return load->IsDone(); }, 10);
    EXPECT_FALSE(old) << "the source died with its scene";
    // The Click bucket outlives the scene and keeps its gate, so time has to pass before it may
    // play again.
    RunFor(0.3);
    EXPECT_EQ(CLIP_SECONDS, manager.Play("Click", 1.0f));
    Engine::Audio::AudioSource* second = AudioManager::source2D();
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->IsPlaying());
}

TEST_F(BucketPlayer, TwoCollectionsSharingABucketReleaseItsClipsOnceWhenBothAreUnloaded) {
    // One bucket object goes into both collections, so its loaded state and its gate are common to
    // both players.
    auto shared = Bucket("Whistle");
    auto first = std::make_unique<AudioManager>();
    AudioManager second;
    Load(*first, Collection({shared, Bucket("Kick")}));
    Load(second, Collection({Bucket("Click"), shared}));
    const std::string key = ClipKey("Whistle");
    // The count is per clip key: the second player finds the bucket already loaded and takes no
    // further reference on the clip.
    EXPECT_EQ(1, Engine::AssetCatalogue::ReferenceCount(key)) << "loaded once for both";

    first.reset(); // a player that goes unloads what it held
    EXPECT_TRUE(shared->IsLoaded) << "the other collection still plays it";
    EXPECT_EQ(CLIP_SECONDS, second.Play("Whistle", 1.0f));
    second.UnloadCollection();
    EXPECT_FALSE(shared->IsLoaded);
    EXPECT_FALSE(Engine::AssetCatalogue::IsLoaded(key));
    EXPECT_EQ(0, LogLines().CountContaining("without a load", LogLevel::Warning)) << "released exactly once";
    // Unloading a second time must do nothing. Another release of the same clip would log the
    // "without a load" warning counted here.
    second.UnloadCollection();
    EXPECT_EQ(0, LogLines().CountContaining("without a load", LogLevel::Warning));
}

TEST_F(BucketPlayer, ABucketStillLoadingForAnotherPlayerPlaysNothingUntilItsLastClipIsIn) {
    auto shared = Bucket("Chant", 2);
    AudioManager first;
    Engine::Spawn(first.LoadCollection(Collection({shared})));
    // Clips load one per frame, so a single step stops halfway through the two-clip bucket.
    Step(); // the first clip is in, the second on its way
    AudioManager second;
    Engine::Spawn(second.LoadCollection(Collection({shared})));
    // True with no frame run since the Spawn: a bucket being loaded by someone else is passed
    // over, so this player can be loaded before its bucket is.
    ASSERT_TRUE(second.isLoaded) << "it does not wait for the other player's load";
    ASSERT_TRUE(shared->isLoading);
    for (int i = 0; i < 20; ++i) {
        // Opening the gate by hand leaves the unfinished load as the reason for a zero. Twenty
        // tries matter because the clip is drawn at random: if the loaded one could be picked half
        // the time, missing it on each try would have odds of about one in a million.
        shared->nextPlay = 0.0f;
        EXPECT_EQ(0.0f, second.Play("Chant", 1.0f));
    }
    RunUntil([&] { return shared->IsLoaded; }, 10);
    EXPECT_EQ(CLIP_SECONDS, second.Play("Chant", 1.0f));
}

TEST_F(BucketPlayer, ClipsAreDrawnAtRandomFromTheLoadedOnes) {
    AudioManager manager;
    Load(manager, Collection({Bucket("Kick", 3)}));
    std::set<std::string> heard;
    // With an even draw from three clips, the chance that 40 draws miss one of them is about 3 ×
    // (2/3)^40, or less than one in a million. GetClip is not held by the play gate, so no time
    // needs to pass between draws.
    for (int i = 0; i < 40; ++i) {
        heard.insert(manager.GetClip("Kick")->Name());
    }
    EXPECT_EQ(3u, heard.size());
}

} // namespace
} // namespace Halvex::Tests
