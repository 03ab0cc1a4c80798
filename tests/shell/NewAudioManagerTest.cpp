/*
 * Drives the named-sound player on a null audio backend and checks what reaches the mixer by
 * reading back the audio system's play and stop records. MakePlayer builds the shipped template
 * and steps the world, a test then clears the records and calls the player by sound name, and
 * Plays turns the new records into short strings to compare. The preference store and the match
 * hooks are process-wide, so the fixture resets them to keep one test from leaking into the next.
 */
#include "content/media/SoundMedia.h"
#include "content/templates/NamedSoundPlayer.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"
#include "match/MatchManager.h"
#include "shell/NewAudioManager.h"
#include "shell/SettingsManager.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Engine::Audio::AudioRecordKind;
using Engine::Audio::MixerGroup;
using Halvex::Shell::NewAudioManager;
using Halvex::Shell::SettingsManager;

/// The shipped named-sound player on the null mixer, its clips loaded.
class NamedSounds : public Halvex::Tests::HeadlessWorld {
protected:
    // The resource root and the sound registry are set up before MakePlayer builds the template,
    // because its clips load during the steps that follow.
    NamedSounds() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Halvex::Content::RegisterSounds();
        Engine::Prefs::Install(nullptr);
        audio = Engine::Audio::AudioSystem::Create(World(), {Engine::Audio::AudioBackendKind::Null, true});
    }
    // The audio system goes before the world it was created on. The base TearDown then ends the
    // world while its last objects can still run their hooks, and the preference store is reset
    // only after that.
    void TearDown() override {
        Halvex::MatchEngine::MatchManager::Hooks = {};
        audio.reset();
        HeadlessWorld::TearDown();
        Engine::Prefs::Install(nullptr);
    }
    NewAudioManager& MakePlayer() {
        Engine::Object& root = Make("Sounds");
        Halvex::Content::AddNamedSoundPlayer(root);
        Step(5); // clips load, the player starts
        return *root.GetComponent<NewAudioManager>();
    }
    /// "<kind> <source object> <group>" for every play and stop of a source's clip.
    std::vector<std::string> Plays() const {
        std::vector<std::string> out;
        for (const auto& r : audio->Records()) {
            if (r.kind == AudioRecordKind::Play || r.kind == AudioRecordKind::Stop) {
                // A record without a clip name gets a suffix, so an exact match such as "play
                // BG_MainBg Music" also proves that the source had a clip.
                out.push_back(std::string(r.kind == AudioRecordKind::Play ? "play " : "stop ") + r.sourceName + " " +
                              std::string(Engine::Audio::MixerGroupName(r.group)) + (r.clip.empty() ? " (no clip)" : ""));
            }
        }
        return out;
    }

    std::unique_ptr<Engine::Audio::AudioSystem> audio;
};

TEST_F(NamedSounds, EachNamedSoundPlaysItsClipOnItsOwnSource) {
    NewAudioManager& player = MakePlayer();
    // Drops whatever start-up recorded, so the list begins at the first named call.
    audio->ClearRecords();
    player.PlayBG("MainBg");
    player.PlaySFX("BtnClick");
    player.PlaySFX("GoalChant");
    player.PlaySFX("GoalCommentry");
    player.PlaySFX("Spin");
    player.PlayBG("GamePlay");
    player.StopBG("MainBg");
    // The order matters: the only stop comes last and names BG_MainBg, which shows that starting
    // GamePlay did not stop the track already playing.
    EXPECT_THAT(Plays(), ::testing::ElementsAre("play BG_MainBg Music", "play Sfx_BtnClick SFX",
                                                "play Sfx_GoalChant SFX", "play Sfx_GoalCommentry SFX",
                                                "play Sfx_Spin SFX", "play BG_GamePlay Music", "stop BG_MainBg Music"))
        << Halvex::Tests::JoinLines(LogLines());
    auto* mainBg = player.GetObject().FindChild("BG_MainBg")->GetComponent<Engine::Audio::AudioSource>();
    EXPECT_TRUE(mainBg->Loop());
    // Relies on MainBg being entry 0 of the shipped BG list; the SetBGVol test relies on GamePlay
    // being entry 1.
    EXPECT_FLOAT_EQ(player.BG[0].volume, mainBg->Volume());
    EXPECT_FALSE(mainBg->IsPlaying());
    EXPECT_TRUE(player.GetObject().FindChild("BG_GamePlay")->GetComponent<Engine::Audio::AudioSource>()->IsPlaying());
    EXPECT_EQ(0, LogLines().CountContaining("[NewAudioManager]", Engine::LogLevel::Warning)) << "every clip ships";
}

TEST_F(NamedSounds, UnknownNamesDoNothingAndTheFirstOfTwoNamesakesIsTheOneUsed) {
    Engine::Object& root = Make("Sounds");
    auto& player = root.AddComponent<NewAudioManager>();
    Halvex::Shell::Sound a;
    a.name = "Twin";
    a.clip.key = "Audio/UI/UI_Click";
    // The copy keeps the name and changes only the clip, so the recorded clip tells which of the
    // two was chosen.
    Halvex::Shell::Sound b = a;
    b.clip.key = "Audio/UI/UI_Hover";
    player.Sfx = {a, b};
    // Sounds given after creation get their sources at start.
    Step(5);
    audio->ClearRecords();
    player.PlaySFX("Nothing");
    player.StopSFX("Nothing");
    player.PlayBG("Twin"); // not a background sound
    EXPECT_TRUE(Plays().empty());
    player.PlaySFX("Twin");
    player.StopSFX("Twin");
    // One play and one stop are expected, and the size is asserted because the next lines index
    // the records. Clip UI_Click and child 0 both point to the first entry; the second would have
    // given UI_Hover.
    ASSERT_EQ(2u, audio->Records().size());
    EXPECT_EQ("UI_Click", audio->Records()[0].clip);
    EXPECT_EQ(root.Child(0), audio->Records()[0].source.Get());
}

TEST_F(NamedSounds, OneIntroOfABankPlaysAndTheFirstBankStopsTogether) {
    NewAudioManager& player = MakePlayer();
    audio->ClearRecords();
    player.PlayRandomIntro();
    player.PlayRandomIntro2();
    ASSERT_EQ(2u, Plays().size());
    // The pick is random, so only the prefix is checked. The underscore keeps the banks apart:
    // "play Intro2_Walkout" does not start with "play Intro_".
    EXPECT_THAT(Plays()[0], ::testing::StartsWith("play Intro_"));
    EXPECT_EQ("play Intro2_Walkout SFX", Plays()[1]);
    audio->ClearRecords();
    player.stoprandom1();
    const std::vector<std::string> stops = Plays();
    EXPECT_EQ(1, std::count_if(stops.begin(), stops.end(),
                               [](const std::string& s) { return s.rfind("stop Intro_", 0) == 0; }))
        << "only the playing intro has a voice to stop";
}

TEST_F(NamedSounds, SetBGVolChangesTheSourceUntilTheNextPlay) {
    NewAudioManager& player = MakePlayer();
    auto* source = player.GetObject().FindChild("BG_GamePlay")->GetComponent<Engine::Audio::AudioSource>();
    player.SetBGVol("GamePlay", 0.1f);
    EXPECT_FLOAT_EQ(0.1f, source->Volume());
    player.SetBGVol("NoSuchTrack", 0.9f);
    // PlayBG writes the volume held in the BG entry back to the source, so the 0.1 set above lasts
    // only until this call.
    player.PlayBG("GamePlay");
    EXPECT_FLOAT_EQ(player.BG[1].volume, source->Volume());
}

TEST_F(NamedSounds, ASecondPlayerDestroysItsObjectAndTheFirstSurvivesSceneLoads) {
    NewAudioManager& first = MakePlayer();
    EXPECT_EQ(&first, NewAudioManager::instance());
    // Surviving scene loads is shown by the object sitting in the world's persistent scene.
    EXPECT_EQ(&World().PersistentScene(), first.GetObject().GetScene());
    Engine::Object& other = Make("Sounds2");
    // Taken before the duplicate player is added, because `other` dangles once its object is
    // destroyed, while the Ref then gives null.
    auto ref = Engine::Ref<Engine::Object>(&other);
    Halvex::Content::AddNamedSoundPlayer(other);
    EXPECT_EQ(nullptr, ref.Get()) << "the duplicate's object is gone";
    EXPECT_EQ(&first, NewAudioManager::instance());
}

TEST_F(NamedSounds, TheMatchsCallsByNameReachThePlayer) {
    MakePlayer();
    audio->ClearRecords();
    auto& hooks = Halvex::MatchEngine::MatchManager::Hooks;
    // Creating the player fills these hooks and TearDown empties them again. They are asserted
    // first because the next lines call them.
    ASSERT_TRUE(hooks.stopSFX && hooks.stopBG && hooks.playBG);
    hooks.stopBG("MainBg");
    hooks.playBG("GamePlay");
    hooks.stopSFX("GoalChant");
    EXPECT_THAT(Plays(), ::testing::ElementsAre("play BG_GamePlay Music"))
        << "stopping a silent source records nothing";
}

TEST_F(NamedSounds, StoredSwitchesHoldFromStartUpWithoutWritingTheStore) {
    // Stored before the player exists, so the switch is read at start-up: music drops to -80 dB,
    // while effects, with nothing stored, stay at 0 dB.
    Engine::Prefs::SetInt(SettingsManager::MUSIC_KEY, 0);
    MakePlayer();
    float db = 1.0f;
    ASSERT_TRUE(audio->GetParameter("MusicVolume", db));
    EXPECT_FLOAT_EQ(-80.0f, db);
    ASSERT_TRUE(audio->GetParameter("SfxVolume", db));
    EXPECT_FLOAT_EQ(0.0f, db);
    // A missing switch counts as on without being written, unlike the first opening of the
    // settings panel, which stores its defaults.
    EXPECT_FALSE(Engine::Prefs::HasKey(SettingsManager::SFX_KEY));
}

} // namespace
