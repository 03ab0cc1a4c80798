/*
 * Starts, adjusts and stops the mixer voices of one scene object and journals what it plays. Play
 * and PlayOnce both go through StartVoice, which also enlists the source with the audio system.
 * Upkeep drops finished voices, moves the others with the object and returns false when none is
 * left. Voice id 0 means no voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {

namespace {

float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* system = AudioSystem::Active(); system && main_ != 0) {
        system->Voices().SetLoop(main_, loop);
    }
}

void AudioSource::SetVolume(float volume) {
    // A NaN or infinite value keeps the old volume, and a negative one becomes 0. std::max alone
    // would let a NaN through.
    volume_ = std::max(FiniteOr(volume, volume_), 0.0f);
    if (AudioSystem* system = AudioSystem::Active()) {
        system->Voices().SetGain(main_, VoiceGain(1.0f));
        for (const OneShot& s : oneShots_) {
            // Each one-shot keeps its own gain under the new volume: gain 0.5 at volume 0.8 gives
            // 0.4.
            system->Voices().SetGain(s.id, VoiceGain(s.gain));
        }
    }
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(FiniteOr(pitch, pitch_), 0.01f, 4.0f);
    if (AudioSystem* system = AudioSystem::Active()) {
        system->Voices().SetPitch(main_, pitch_);
        for (const OneShot& s : oneShots_) {
            system->Voices().SetPitch(s.id, pitch_);
        }
    }
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(FiniteOr(blend, spatialBlend_), 0.0f, 1.0f); }

VoiceId AudioSource::StartVoice(AudioSystem& system, const Asset<AudioClip>& clip, float gain, bool oneShot) {
    const AudioClip* c = clip.Get();
    // OnDisable stops the voices that exist at that moment, so a disabled source must not start
    // new ones.
    if (c == nullptr || !IsEnabledInTree()) {
        return 0;
    }
    VoiceStart start;
    start.samples = c->Samples();
    start.gain = VoiceGain(gain);
    start.pitch = pitch_;
    start.loop = oneShot ? false : loop_;
    start.oneShot = oneShot;
    start.group = group_;
    // Worked out before the start, so the voice begins at the right place instead of jumping there
    // later.
    system.Spatialise(GetTransform().Position(), spatialBlend_, start.pan, start.attenuation);
    VoiceId stolen = 0;
    const VoiceId id = system.Voices().Start(start, &stolen);
    if (stolen != 0) {
        AudioRecord r;
        r.kind = AudioRecordKind::Stop;
        // The stolen voice may belong to another source and only its id is known here, so the
        // record names no source.
        r.clip = "(oldest one-shot)";
        system.Record(std::move(r));
    }
    if (id != 0) {
        system.Enlist(*this);
    }
    return id;
}

void AudioSource::Play() {
    AudioSystem* system = AudioSystem::Active();
    if (system == nullptr) {
        return;
    }
    if (main_ != 0) {
        system->Voices().Stop(main_);
        main_ = 0;
    }
    // The old voice is already stopped, so if this start fails the source falls silent.
    main_ = StartVoice(*system, clip_, 1.0f, false);
    if (main_ != 0) {
        AudioRecord r;
        r.kind = AudioRecordKind::Play;
        r.clip = clip_->Name();
        r.source = GetObject().Self();
        r.sourceName = GetObject().Name();
        r.group = group_;
        r.gain = volume_;
        system->Record(std::move(r));
    }
}

void AudioSource::PlayOnce(const Asset<AudioClip>& clip, float gain) {
    AudioSystem* system = AudioSystem::Active();
    if (system == nullptr) {
        return;
    }
    // A non-finite gain becomes 0; the one-shot can still start, silently, and is recorded.
    const float asked = FiniteOr(gain, 0.0f);
    const VoiceId id = StartVoice(*system, clip, asked, true);
    if (id == 0) {
        return;
    }
    oneShots_.push_back(OneShot{id, asked});
    AudioRecord r;
    r.kind = destroyWhenDone_ ? AudioRecordKind::PlayAt : AudioRecordKind::OneShot;
    r.clip = clip->Name();
    r.source = GetObject().Self();
    r.sourceName = GetObject().Name();
    r.group = group_;
    // For PlayAt the caller's level sits in the volume, so it is multiplied in: volume 0.6 with
    // gain 1 records 0.6. An ordinary one-shot records its gain alone.
    r.gain = destroyWhenDone_ ? volume_ * asked : asked;
    system->Record(std::move(r));
}

void AudioSource::Stop() {
    AudioSystem* system = AudioSystem::Active();
    if (system == nullptr) {
        return;
    }
    // Read before StopVoices, which clears the ids that IsPlaying looks at.
    const bool sounding = IsPlaying();
    StopVoices();
    if (sounding) {
        AudioRecord r;
        r.kind = AudioRecordKind::Stop;
        r.clip = clip_ ? clip_->Name() : std::string();
        r.source = GetObject().Self();
        r.sourceName = GetObject().Name();
        r.group = group_;
        r.gain = volume_;
        system->Record(std::move(r));
    }
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = AudioSystem::Active();
    if (system == nullptr) {
        return false;
    }
    if (system->Voices().IsPlaying(main_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [system](const OneShot& s) { return system->Voices().IsPlaying(s.id); });
}

void AudioSource::StopVoices() {
    if (AudioSystem* system = AudioSystem::Active()) {
        system->Voices().Stop(main_);
        for (const OneShot& s : oneShots_) {
            system->Voices().Stop(s.id);
        }
    }
    // Cleared even without an audio system, so no stale ids remain.
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::OnDisable() { StopVoices(); }

bool AudioSource::Upkeep(AudioSystem& system) {
    VoiceMixer& voices = system.Voices();
    if (main_ != 0 && !voices.IsPlaying(main_)) {
        main_ = 0;
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&voices](const OneShot& s) { return !voices.IsPlaying(s.id); }),
                    oneShots_.end());
    if (main_ == 0 && oneShots_.empty()) {
        if (destroyWhenDone_) {
            Destroy(&GetObject());
        }
        return false;
    }
    if (spatialBlend_ > 0.0f) {
        float pan = 0.0f;
        float attenuation = 1.0f;
        // The voices all sit at the object, so one pan and attenuation serves them all.
        system.Spatialise(GetTransform().Position(), spatialBlend_, pan, attenuation);
        voices.SetSpatial(main_, pan, attenuation);
        for (const OneShot& s : oneShots_) {
            voices.SetSpatial(s.id, pan, attenuation);
        }
    }
    return true;
}

Ref<AudioSource> AudioSource::PlayAt(const Asset<AudioClip>& clip, const Vector3& position, float volume,
                                     MixerGroup group) {
    if (!clip || AudioSystem::Active() == nullptr) {
        return {};
    }
    Object& object = Object::Create(ONE_SHOT_OBJECT_NAME);
    object.GetTransform().SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    // These fields must be set before PlayOnce: StartVoice reads them, and destroyWhenDone_
    // decides the record's kind.
    source.spatialBlend_ = 1.0f;
    source.group_ = group;
    source.volume_ = std::max(FiniteOr(volume, 0.0f), 0.0f);
    source.destroyWhenDone_ = true;
    source.PlayOnce(clip, 1.0f);
    // If no voice started, the source was not enlisted for Upkeep, so the temporary object is
    // destroyed here.
    if (!source.IsPlaying()) {
        Destroy(&object);
        return {};
    }
    return source.Self<AudioSource>();
}

} // namespace Engine::Audio
