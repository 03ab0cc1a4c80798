/*
 * Plays clips of constant level through the mixer and compares the rendered peak with the sum
 * expected from clip level, one-shot gain and group volume. Other cases count active voices or ask
 * sources whether they still play as the virtual clock moves on. Together they cover group
 * parameters, gain limits, restarting, overlapping one-shots, a full voice pool and pausing.
 */
#include "tests/engine/audio/AudioFixture.h"

#include "engine/audio/Limiter.h"
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Audio::AudioRecordKind;
using Engine::Audio::MixerGroup;
using Engine::Audio::VoiceMixer;

using AudioMixer = AudioFixture;

TEST_F(AudioMixer, MusicVolumeSilencesMusicAtMinus80AndRestoresAtZeroWhileSfxPlaysOn) {
    auto& music = Source("Music", MixerGroup::Music);
    music.SetClip(Clip("Loop", 2.0f, 0.5f));
    music.SetLoop(true);
    music.Play();
    EXPECT_NEAR(0.5f, MixPeak(), 1e-3f);

    ASSERT_TRUE(audio->SetParameter("MusicVolume", -80.0f));
    EXPECT_EQ(0.0f, MixPeak());
    EXPECT_TRUE(music.IsPlaying()) << "silenced, not stopped";

    auto& sfx = Source("Sfx", MixerGroup::SFX);
    sfx.PlayOnce(Clip("Kick", 1.0f, 0.25f));
    // Music is muted, so the peak is the effect's 0.25 alone. Once the music volume returns to 0
    // dB, the two constant levels add up to 0.75.
    EXPECT_NEAR(0.25f, MixPeak(), 1e-3f) << "the music parameter leaves the effects alone";

    ASSERT_TRUE(audio->SetParameter("MusicVolume", 0.0f));
    EXPECT_NEAR(0.75f, MixPeak(), 1e-3f);

    const auto changes = RecordsOf(AudioRecordKind::Parameter);
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ("MusicVolume", changes[0].parameter);
    EXPECT_EQ(-80.0f, changes[0].value);
    EXPECT_EQ(0.0f, changes[1].value);
}

TEST_F(AudioMixer, ParametersAreDecibelsAndUnknownNamesAreRefused) {
    EXPECT_FALSE(audio->SetParameter("Volume", 0.0f));
    float db = 1.0f;
    EXPECT_FALSE(audio->GetParameter("Volume", db));
    ASSERT_TRUE(audio->SetParameter("SfxVolume", -6.0f));
    // -6 dB is 10^(-6/20), about 0.501. With Master at -6 dB as well, the SFX path totals -12 dB,
    // about 0.251.
    EXPECT_NEAR(0.501f, audio->GroupGain(MixerGroup::SFX), 1e-3f);
    ASSERT_TRUE(audio->SetParameter("MasterVolume", -6.0f));
    EXPECT_NEAR(0.251f, audio->GroupGain(MixerGroup::SFX), 1e-3f) << "SFX feeds Master";
    EXPECT_NEAR(0.501f, audio->GroupGain(MixerGroup::Music), 1e-3f);
    // The plain formula would give 0.000001 here; the exact zero shows that very low levels are
    // cut to true silence.
    EXPECT_EQ(0.0f, Engine::Audio::AudioSystem::DecibelsToGain(-120.0f));
}

TEST_F(AudioMixer, AOneShotAtGain15IsRecordedAt15AndMixedClampedToFour) {
    auto& source = Source("Net", MixerGroup::SFX);
    source.PlayOnce(Clip("Net", 1.0f, 0.1f), 15.0f);
    const auto plays = RecordsOf(AudioRecordKind::OneShot);
    ASSERT_EQ(1u, plays.size());
    EXPECT_EQ(15.0f, plays[0].gain);
    EXPECT_EQ("Net", plays[0].clip);
    EXPECT_EQ("Net", plays[0].sourceName);
    EXPECT_EQ(MixerGroup::SFX, plays[0].group);
    // The record keeps the requested 15 while the mix uses the cap. The quiet 0.1 clip makes the
    // cap visible: an uncapped gain would reach 1.5, beyond full scale.
    EXPECT_NEAR(0.1f * VoiceMixer::MAX_VOICE_GAIN, MixPeak(), 1e-3f);
}

TEST_F(AudioMixer, TheLimiterKeepsLoudSumsBelowFullScale) {
    auto& source = Source("Crowd");
    for (int i = 0; i < 6; ++i) {
        // Six voices at 0.9 times 4 add up to 21.6, far above full scale.
        source.PlayOnce(Clip("Loud" + std::to_string(i), 1.0f, 0.9f), 4.0f);
    }
    const float peak = MixPeak(4096);
    EXPECT_LE(peak, Engine::Audio::Limiter::CEILING);
    // The lower bound makes sure the limiter holds the sum near the ceiling and does not simply
    // mute it.
    EXPECT_GT(peak, 0.9f);
}

TEST_F(AudioMixer, PlayTwiceRestartsTheClipInsteadOfLayeringIt) {
    auto& source = Source("Whistle");
    source.SetClip(Clip("Whistle", 1.0f));
    source.Play();
    RunFor(0.6);
    source.Play();
    EXPECT_EQ(1, audio->Voices().ActiveVoiceCount());
    // By now 1.2 s have passed since the first play but 0.6 s since the second, so the one-second
    // clip is playing only if it restarted. Another 0.5 s brings the second play to 1.1 s, past
    // its end.
    RunFor(0.6);
    EXPECT_TRUE(source.IsPlaying()) << "the second play started from the beginning";
    RunFor(0.5);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(2u, RecordsOf(AudioRecordKind::Play).size());
}

TEST_F(AudioMixer, OneShotsOverlapAndLeaveTheSourcesClipAlone) {
    auto& source = Source("Ball");
    auto own = Clip("Own", 1.0f);
    source.SetClip(own);
    source.PlayOnce(Clip("Touch", 0.5f));
    source.PlayOnce(Clip("Touch2", 0.5f));
    // Only the two one-shots hold voices, since the source's own clip was set but never played.
    EXPECT_EQ(2, audio->Voices().ActiveVoiceCount());
    EXPECT_EQ(own, source.Clip());
    RunFor(0.4);
    EXPECT_TRUE(source.IsPlaying());
    RunFor(0.2);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots end on the virtual clock after their length";
}

TEST_F(AudioMixer, AFullPoolStopsTheOldestOneShotAndKeepsLoopingSources) {
    auto& loop = Source("Ambience");
    loop.SetClip(Clip("Crowd", 5.0f));
    loop.SetLoop(true);
    loop.Play();
    std::vector<Engine::Audio::AudioSource*> shots;
    // With the loop already holding one voice, these shots need one more than the pool has. No
    // time passes, so a shot can stop only by being pushed out, and a source per shot shows which
    // one it was.
    for (int i = 0; i < VoiceMixer::VOICE_COUNT; ++i) {
        shots.push_back(&Source("Shot" + std::to_string(i)));
        shots.back()->PlayOnce(Clip("Kick" + std::to_string(i), 2.0f));
    }
    EXPECT_EQ(VoiceMixer::VOICE_COUNT, audio->Voices().ActiveVoiceCount());
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_FALSE(shots[0]->IsPlaying()) << "the oldest one-shot made room";
    EXPECT_TRUE(shots[1]->IsPlaying());
    EXPECT_TRUE(shots.back()->IsPlaying());
}

TEST_F(AudioMixer, DisablingASourceStopsItAndPausingHoldsTheOutput) {
    auto& source = Source("Music");
    source.SetClip(Clip("Song", 1.0f));
    source.Play();
    audio->SetPaused(true);
    EXPECT_EQ(0.0f, MixPeak());
    // Twice the clip's length goes by, so the voice would have ended if its time ran on during the
    // pause.
    RunFor(2.0);
    EXPECT_TRUE(source.IsPlaying()) << "paused voices hold their place";
    audio->SetPaused(false);
    EXPECT_GT(MixPeak(), 0.4f);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(0, audio->Voices().ActiveVoiceCount());
}

TEST_F(AudioMixer, WithoutAnAudioSystemSourcesStaySilent) {
    // Removed before the source plays, so Play finds no system to start a voice in. The fixture
    // helpers that use the audio system cannot be called after this.
    audio.reset();
    auto& source = Source("Lonely");
    source.SetClip(Clip("Kick", 1.0f));
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
} // namespace Halvex::Tests
