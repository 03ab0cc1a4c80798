// The shipped sound data: the match's, the crowd's and the menus' collections name the buckets
// their players ask for, and every clip they reference loads with a sensible length.

#include "content/match/CrowdAmbience.h"
#include "content/media/SoundMedia.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ResourceStore.h"
#include "presentation/audiomanager/AudioCollection.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace Halvex::Tests {
namespace {

using ::AudioManager::Public::AudioCollection;

class ShippedSounds : public HeadlessWorld {
protected:
    ShippedSounds() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Content::RegisterSounds();
    }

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
                Engine::AssetRef<Engine::Audio::AudioClip> ref(clip.key);
                auto load = ref.LoadAsync();
                Step();
                ASSERT_TRUE(load->Succeeded()) << clip.key << ": " << load->Error();
                const Engine::Audio::AudioClip* c = load->Result()->Get();
                EXPECT_GT(c->Length(), 0.05f) << clip.key;
                EXPECT_LT(c->Length(), 20.0f) << clip.key;
                ref.Release();
            }
        }
    }
}

} // namespace
} // namespace Halvex::Tests
