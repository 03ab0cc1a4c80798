/*
 * Gives audio tests a world with an audio system attached, plus helpers that build clips and
 * sources, render the mix and filter the recorded events. Tests start sounds through sources, then
 * check them by the peak of the rendered samples or by the records the system kept.
 */
#pragma once
/// A headless world with the null mixer, and clips made in code.

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

class AudioFixture : public HeadlessWorld {
protected:
    // The base class is constructed first, so World() is ready when the audio system attaches to
    // it.
    AudioFixture() { audio = Engine::Audio::AudioSystem::Create(World()); }
    void TearDown() override {
        // The audio system was created on the world, so it goes before the base class tears that
        // world down. A test may already have reset it, which makes this a harmless second reset.
        audio.reset();
        HeadlessWorld::TearDown();
    }

    /// A clip of `seconds` at a constant `level`, kept alive by the fixture.
    Engine::Asset<Engine::Audio::AudioClip> Clip(const std::string& name, float seconds, float level = 0.5f,
                                                 int rate = 22050) {
        // The sample count is truncated to a whole number: 0.5 s at 22050 Hz gives 11025 samples.
        auto clip = Engine::Audio::AudioClip::FromMono(
            name, rate, std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), level));
        clips.push_back(clip);
        return Engine::Asset<Engine::Audio::AudioClip>(clip);
    }

    Engine::Audio::AudioSource& Source(const std::string& name,
                                       Engine::Audio::MixerGroup group = Engine::Audio::MixerGroup::Master) {
        auto& source = Make(name).AddComponent<Engine::Audio::AudioSource>();
        source.SetOutputGroup(group);
        return source;
    }

    /// The loudest sample of the next `frames` frames of the mix.
    float MixPeak(int frames = 1024) {
        // Two floats per frame, one for each stereo channel.
        std::vector<float> out(2 * static_cast<size_t>(frames));
        audio->Voices().Render(out.data(), frames);
        float peak = 0.0f;
        for (float s : out) {
            peak = std::max(peak, std::fabs(s));
        }
        return peak;
    }

    // Returns copies in recording order, so the result stays valid when more events are recorded.
    std::vector<Engine::Audio::AudioRecord> RecordsOf(Engine::Audio::AudioRecordKind kind) const {
        std::vector<Engine::Audio::AudioRecord> out;
        for (const auto& r : audio->Records()) {
            if (r.kind == kind) {
                out.push_back(r);
            }
        }
        return out;
    }

    std::unique_ptr<Engine::Audio::AudioSystem> audio;
    std::vector<std::shared_ptr<Engine::Audio::AudioClip>> clips;
};

} // namespace Halvex::Tests
