/*
 * Runs the audio system on the SDL backend, once with SDL's dummy driver and once with a driver
 * name that does not exist. The driver is chosen through an environment variable, which has to be
 * set before the system is created. The first case waits for the device to pull mixed frames, and
 * the second expects a silent system that still tracks playback.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Audio::AudioSystem;

class SdlAudioBackend : public HeadlessWorld {
protected:
    void TearDown() override {
        // Destroyed ahead of the world it was created on.
        audio.reset();
        HeadlessWorld::TearDown();
    }
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(SdlAudioBackend, TheDummyDeviceMixesWhatPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Audio::AudioSystemOptions options;
    options.backend = Engine::Audio::AudioBackendKind::Sdl;
    audio = AudioSystem::Create(World(), options);
    ASSERT_TRUE(audio->Audible()) << "the dummy driver opens a device";
    EXPECT_FALSE(audio->Recording());

    auto clip = Engine::Audio::AudioClip::FromMono("Tone", 22050, std::vector<float>(22050, 0.3f));
    auto& source = Make("Speaker").AddComponent<Engine::Audio::AudioSource>();
    source.SetClip(Engine::Asset<Engine::Audio::AudioClip>(clip));
    // Looping keeps the one-second tone alive however long the wait for the device takes.
    source.SetLoop(true);
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    EXPECT_TRUE(audio->SetParameter("SfxVolume", -80.0f));
    const auto before = audio->Voices().RenderedFrames();
    // The device pulls the mix on real time, not on the world's clock, so the test polls for up to
    // 100 x 10 ms, about one second, and leaves early once the frame count moves.
    for (int i = 0; i < 100 && audio->Voices().RenderedFrames() == before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(audio->Voices().RenderedFrames(), before) << "the device pulled the mix";
    EXPECT_TRUE(source.IsPlaying()) << "a looping voice keeps playing on the device";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SdlAudioBackend, NoDeviceRunsSilentWithOneWarning) {
    // Has to exist before Create, because the warning is logged while the device is being opened.
    Engine::LogCapture capture;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine::Audio::AudioSystemOptions options;
    options.backend = Engine::Audio::AudioBackendKind::Sdl;
    audio = AudioSystem::Create(World(), options);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver name was set back before any check, so later tests in the same process do not
    // inherit the invalid one.
    EXPECT_FALSE(audio->Audible());
    int warnings = 0;
    for (const auto& line : capture.Lines()) {
        warnings += line.level == Engine::LogLevel::Warning ? 1 : 0;
    }
    EXPECT_EQ(1, warnings);
    auto clip = Engine::Audio::AudioClip::FromMono("Tone", 22050, std::vector<float>(2205, 0.3f));
    auto& source = Make("Speaker").AddComponent<Engine::Audio::AudioSource>();
    source.PlayOnce(Engine::Asset<Engine::Audio::AudioClip>(clip));
    EXPECT_TRUE(source.IsPlaying()) << "the silent run still keeps time";
}

} // namespace
} // namespace Halvex::Tests
