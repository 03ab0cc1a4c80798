#pragma once
/// The software mixer under every backend: a pool of voices, each a clip playing at a gain,
/// pitch, pan and attenuation into one mixer group, summed through the groups' gains into a
/// stereo master bus with a limiter.
///
/// The SDL backend renders it on the audio thread; the null backend only advances it on the
/// virtual clock (tests can also render it). Every member is safe to call from either thread.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/MixerGroup.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine::Audio {

using VoiceId = std::uint64_t;

struct VoiceStart {
    std::shared_ptr<const ClipSamples> samples;
    /// Requested gain; mixed clamped to MAX_VOICE_GAIN.
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    /// One-shots are what a full pool stops first (the oldest of them).
    bool oneShot = false;
    MixerGroup group = MixerGroup::Master;
    /// −1 left, 0 centre, +1 right.
    float pan = 0.0f;
    /// Distance attenuation, 0..1.
    float attenuation = 1.0f;
};

class VoiceMixer {
public:
    static constexpr int VOICE_COUNT = 32;
    /// +12 dB: the loudest a single voice is mixed.
    static constexpr float MAX_VOICE_GAIN = 4.0f;

    explicit VoiceMixer(int outputRate = 44100);

    int OutputRate() const { return outputRate_; }

    /// Starts a voice. When every voice is busy, the oldest one-shot is stopped for it (its id
    /// in `stolen`); when none of them is a one-shot, nothing starts and 0 is returned.
    VoiceId Start(const VoiceStart& start, VoiceId* stolen = nullptr);
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id) const;
    void SetGain(VoiceId id, float gain);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetSpatial(VoiceId id, float pan, float attenuation);

    /// Linear gains of the groups, the chain to Master already multiplied in.
    void SetGroupGains(const std::array<float, MIXER_GROUP_COUNT>& gains);
    /// Paused output: voices hold their place and the output is silent.
    void SetPaused(bool paused);
    bool Paused() const;

    /// Mixes `frames` stereo frames into `out` (interleaved left, right) and advances the voices.
    void Render(float* out, int frames);
    /// Advances the voices by `seconds` without mixing them (the null backend).
    void Advance(double seconds);

    int ActiveVoiceCount() const;
    /// Stereo frames mixed so far.
    std::int64_t RenderedFrames() const;

private:
    struct Voice {
        VoiceId id = 0;
        std::uint64_t order = 0;
        std::shared_ptr<const ClipSamples> samples;
        double position = 0.0; // in frames of the clip
        float gain = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        float attenuation = 1.0f;
        bool loop = false;
        bool oneShot = false;
        MixerGroup group = MixerGroup::Master;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    /// Moves a voice on by `frames` output frames; false once it has ended.
    bool Step(Voice& voice, double clipFrames) const;

    mutable std::mutex mutex_;
    int outputRate_;
    std::vector<Voice> voices_;
    std::array<float, MIXER_GROUP_COUNT> groupGains_{1.0f, 1.0f, 1.0f};
    Limiter limiter_;
    bool paused_ = false;
    VoiceId nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
    std::int64_t rendered_ = 0;
};

} // namespace Engine::Audio
