#pragma once
/// The audio system of a world: chosen once at start-up (headless = the null mixer, windowed =
/// SDL2_mixer), it owns the voice mixer, the mixer groups with their exposed parameters, the
/// listener, and the journal of plays. Audio sources reach it through `Active()`; without one
/// they stay silent.
///
/// Once a frame, in the audio listener slot of the engine's late steps (phase 7, after the
/// camera rigs and the UI layouts), the listener takes the main camera's pose, positioned
/// voices are panned and attenuated against it, finished voices are let go and one-shot
/// objects whose sound ended destroy themselves. With the null mixer the voices
/// also advance there, on the world's real clock (virtual headless), so `IsPlaying` holds for
/// the clip's length. The most recently created system still alive is `Active()`; it must not
/// outlive its world.

#include "engine/audio/AudioRecord.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace Engine::Audio {

class AudioBackend;
class AudioSource;

enum class AudioBackendKind {
    /// Records and hears nothing (headless runs, tests).
    Null,
    /// The audio device through SDL2_mixer; without a device the system runs on the null mixer
    /// after one warning.
    Sdl
};

struct AudioSystemOptions {
    AudioBackendKind backend = AudioBackendKind::Null;
    /// Keep the journal of plays, stops and parameter changes (default: with the null mixer only).
    bool record = false;
    int outputRate = 44100;
};

/// The listener's pose: on the main camera, or none (every source plays 2D).
struct ListenerPose {
    bool present = false;
    Vector3 position{};
    Vector3 right{1.0f, 0.0f, 0.0f};
};

class AudioSystem {
    struct Key {};

public:
    /// Distances of the rolloff of positioned sounds (world units): full volume within
    /// MIN_DISTANCE, falling as MIN_DISTANCE / (MIN_DISTANCE + ROLLOFF × (d − MIN_DISTANCE)),
    /// silent beyond MAX_DISTANCE.
    static constexpr float MIN_DISTANCE = 10.0f;
    static constexpr float MAX_DISTANCE = 300.0f;
    static constexpr float ROLLOFF = 0.5f;
    /// Parameter values at or below this are silence.
    static constexpr float SILENCE_DB = -80.0f;

    /// Makes the audio system of `world`. Never fails: an SDL backend without a device falls
    /// back to the null mixer (see `Silent()`).
    static std::unique_ptr<AudioSystem> Create(World& world, const AudioSystemOptions& options = {});
    AudioSystem(Key, World& world, const AudioSystemOptions& options);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Active();

    World& GetWorld() const { return world_; }
    VoiceMixer& Voices() { return voices_; }
    const AudioBackend& Backend() const { return *backend_; }
    /// True when sound reaches a device.
    bool Audible() const;

    // Mixer ---------------------------------------------------------------------------------
    /// Sets an exposed parameter ("MasterVolume", "MusicVolume", "SfxVolume"), in dB; −80 or
    /// less is silence. False, and nothing changes, for an unknown name or a value that is not
    /// a number.
    bool SetParameter(std::string_view name, float decibels);
    /// The parameter's value in dB; false for an unknown name.
    bool GetParameter(std::string_view name, float& decibels) const;
    /// A group's linear gain through the chain to the output (Music × Master).
    float GroupGain(MixerGroup group) const;
    static float DecibelsToGain(float decibels);

    /// Pauses all output (voices hold their place).
    void SetPaused(bool paused);
    bool Paused() const;

    // Listener ------------------------------------------------------------------------------
    const ListenerPose& Listener() const { return listener_; }
    /// Pan (−1..1) and attenuation (0..1) of a sound at `position` with `spatialBlend`
    /// (0 = 2D, 1 = fully positioned), against the current listener.
    void Spatialise(const Vector3& position, float spatialBlend, float& pan, float& attenuation) const;

    // Journal -------------------------------------------------------------------------------
    bool Recording() const { return record_; }
    void SetRecording(bool record) { record_ = record; }
    const std::vector<AudioRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    /// Room for `count` records, for a caller that knows how many a run makes (a whole match
    /// journalled headless), so that recording in play allocates nothing; more still fit.
    void ReserveRecords(std::size_t count) { records_.reserve(count); }
    void Record(AudioRecord record);

    /// The late step of the frame (phase 7); the world calls it.
    void LateStep();

private:
    friend class AudioSource;
    void Enlist(AudioSource& source);

    World& world_;
    VoiceMixer voices_;
    std::unique_ptr<AudioBackend> backend_;
    bool record_ = false;
    std::vector<AudioRecord> records_;
    std::map<std::string, float, std::less<>> parameters_;
    ListenerPose listener_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioSource>> upkeepScratch_;
    double lastRealTime_ = 0.0;
    int stageHook_ = 0;
    AudioSystem* previousActive_ = nullptr;
};

} // namespace Engine::Audio
