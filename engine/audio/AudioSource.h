#pragma once
/// A sound emitter on a scene object: its own clip (played, restarted, looped, stopped) and any
/// number of overlapping one-shots, mixed into one mixer group at the source's volume and pitch,
/// positioned at the object by its spatial blend (0 = 2D, 1 = panned and attenuated against the
/// listener on the main camera).
///
/// Disabling or destroying the source stops its voices. Without an audio system nothing plays.

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/InlineVector.h"
#include "engine/core/MathTypes.h"

#include <vector>

namespace Engine {
class Object;
}

namespace Engine::Audio {

class AudioSystem;

class AudioSource : public Component {
public:
    /// The name of the objects made by PlayAt.
    static constexpr const char* ONE_SHOT_OBJECT_NAME = "One shot audio";

    const Asset<AudioClip>& Clip() const { return clip_; }
    /// The clip `Play` starts; a playing clip keeps sounding until the next Play or Stop.
    void SetClip(Asset<AudioClip> clip) { clip_ = std::move(clip); }
    MixerGroup OutputGroup() const { return group_; }
    void SetOutputGroup(MixerGroup group) { group_ = group; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    /// Linear volume, 0 or more (values above 1 amplify, up to the mixer's ×4 per voice).
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback speed and pitch factor, kept in [0.01, 4].
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    /// 0 = 2D, 1 = fully positioned; kept in [0, 1].
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);

    /// Starts the clip from its beginning, also when it is playing already.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Whether the clip or a one-shot of this source is sounding.
    bool IsPlaying() const;
    /// Plays `clip` once over whatever plays, at `gain` × the volume; the source's clip is
    /// unchanged. The gain is recorded as asked and mixed clamped.
    void PlayOnce(const Asset<AudioClip>& clip, float gain = 1.0f);

    /// Plays `clip` once at a world position on a temporary object (ONE_SHOT_OBJECT_NAME), fully
    /// positioned, into `group`; the object destroys itself when the sound ends. Empty when
    /// nothing plays (no clip, no audio system).
    static Ref<AudioSource> PlayAt(const Asset<AudioClip>& clip, const Vector3& position, float volume = 1.0f,
                                   MixerGroup group = MixerGroup::Master);

protected:
    void OnDisable() override;

private:
    friend class AudioSystem;

    /// Lets go of finished voices and follows the object's pose; false once nothing sounds.
    bool Upkeep(AudioSystem& system);
    VoiceId StartVoice(AudioSystem& system, const Asset<AudioClip>& clip, float gain, bool oneShot);
    float VoiceGain(float gain) const { return gain * volume_; }
    void StopVoices();

    Asset<AudioClip> clip_;
    MixerGroup group_ = MixerGroup::Master;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool destroyWhenDone_ = false;

    VoiceId main_ = 0;
    struct OneShot {
        VoiceId id;
        float gain;
    };
    // Kept inside the source, so that playing one in a match takes no heap memory: room for as
    // many as the mixer has voices, as each one sounding holds one (a scramble of ball hits
    // sounds more than a few at once from the ball's source).
    Engine::InlineVector<OneShot, VoiceMixer::VOICE_COUNT> oneShots_;
};

} // namespace Engine::Audio
