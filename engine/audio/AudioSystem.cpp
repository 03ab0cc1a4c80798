/*
 * Ties the software voice mixer to one world: it picks a backend, turns decibel parameters into
 * group gains, and runs a step each frame. A parameter change recomputes the three gains, hands
 * them to the mixer and is journalled. The frame step first moves voices on if no device does so,
 * then reads the camera pose, then gives each listed source its upkeep, so sources work against
 * the current listener. The constructor publishes the system in a process-wide slot and hooks the
 * step into the world; the destructor undoes both.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {

namespace {

// Returns the slot by reference, so the constructor and destructor can assign through it as well
// as read it.
AudioSystem*& ActiveSlot() {
    static AudioSystem* active = nullptr;
    return active;
}

constexpr const char* MASTER_VOLUME = "MasterVolume";
constexpr const char* MUSIC_VOLUME = "MusicVolume";
constexpr const char* SFX_VOLUME = "SfxVolume";

} // namespace

std::unique_ptr<AudioSystem> AudioSystem::Create(World& world, const AudioSystemOptions& options) {
    return std::make_unique<AudioSystem>(Key{}, world, options);
}

AudioSystem::AudioSystem(Key, World& world, const AudioSystemOptions& options)
    : world_(world), voices_(options.outputRate), record_(options.record) {
    if (options.backend == AudioBackendKind::Sdl) {
        std::string error;
        backend_ = SdlAudioBackend::Open(voices_, &error);
        if (!backend_) {
            Log::Warning("[Audio] No audio device ({0}): the game runs silent", error);
        }
    }
    // Reached both when the null backend was asked for and when no device opened. Only the first
    // case turns the journal on by itself; after a failed device it stays as the options asked.
    if (!backend_) {
        backend_ = std::make_unique<NullAudioBackend>();
        record_ = record_ || options.backend == AudioBackendKind::Null;
    }
    // These entries must exist before any other call: SetParameter accepts only names already in
    // the map, and GroupGain uses its lookups without checking them. 0 dB is a gain of 1, which
    // the mixer's groups already start with, so nothing has to be sent yet.
    parameters_[MASTER_VOLUME] = 0.0f;
    parameters_[MUSIC_VOLUME] = 0.0f;
    parameters_[SFX_VOLUME] = 0.0f;
    // A source is listed while it sounds, and each sounding source holds a voice.
    sources_.reserve(VoiceMixer::VOICE_COUNT);
    upkeepScratch_.reserve(VoiceMixer::VOICE_COUNT);
    lastRealTime_ = world_.GetClock().RealTime();
    previousActive_ = ActiveSlot();
    ActiveSlot() = this;
    stageHook_ = world_.AddStageHook(World::Stage::AudioListener, [this] { LateStep(); });
}

AudioSystem::~AudioSystem() {
    // The hook's lambda captures this, so it is withdrawn before any member is torn down.
    world_.RemoveStageHook(stageHook_);
    // The device stops before the voices it reads go.
    backend_.reset();
    if (ActiveSlot() == this) {
        ActiveSlot() = previousActive_;
    }
}

AudioSystem* AudioSystem::Active() { return ActiveSlot(); }

bool AudioSystem::Audible() const { return backend_->RendersInRealTime(); }

float AudioSystem::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN also ends up as silence.
    if (!(decibels > SILENCE_DB)) {
        return 0.0f;
    }
    // Gain is capped at +20 dB, a factor of 10. As an example, −20 dB gives 10^(−1) = 0.1.
    return std::pow(10.0f, std::min(decibels, 20.0f) / 20.0f);
}

bool AudioSystem::SetParameter(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end() || std::isnan(decibels)) {
        return false;
    }
    it->second = decibels;
    // All three gains are resent because Master is multiplied into the other two. Their order must
    // follow the MixerGroup enum, since the mixer indexes the array by the group's value.
    voices_.SetGroupGains({GroupGain(MixerGroup::Master), GroupGain(MixerGroup::Music), GroupGain(MixerGroup::SFX)});
    AudioRecord r;
    r.kind = AudioRecordKind::Parameter;
    r.parameter = std::string(name);
    r.value = decibels;
    Record(std::move(r));
    return true;
}

bool AudioSystem::GetParameter(std::string_view name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        return false;
    }
    decibels = it->second;
    return true;
}

float AudioSystem::GroupGain(MixerGroup group) const {
    const float master = DecibelsToGain(parameters_.find(MASTER_VOLUME)->second);
    switch (group) {
    case MixerGroup::Music:
        return master * DecibelsToGain(parameters_.find(MUSIC_VOLUME)->second);
    case MixerGroup::SFX:
        return master * DecibelsToGain(parameters_.find(SFX_VOLUME)->second);
    case MixerGroup::Master:
        break;
    }
    return master;
}

void AudioSystem::SetPaused(bool paused) { voices_.SetPaused(paused); }

bool AudioSystem::Paused() const { return voices_.Paused(); }

void AudioSystem::Spatialise(const Vector3& position, float spatialBlend, float& pan, float& attenuation) const {
    pan = 0.0f;
    attenuation = 1.0f;
    // Without a listener, or with a blend that is zero, negative or NaN, the sound stays centred
    // at full level.
    if (!listener_.present || !(spatialBlend > 0.0f)) {
        return;
    }
    const Vector3 offset = position - listener_.position;
    const float distance = Magnitude(offset);
    float positioned = 0.0f;
    // At distance 30, beyond is 20 and the level is 10 / (10 + 0.5 × 20) = 0.5. Just under 300 it
    // is still about 0.065, and from 300 on it is 0.
    if (distance < MAX_DISTANCE) {
        const float beyond = std::max(distance - MIN_DISTANCE, 0.0f);
        positioned = MIN_DISTANCE / (MIN_DISTANCE + ROLLOFF * beyond);
    }
    // The projection on the listener's right axis divided by distance is the sine of the angle off
    // straight ahead in the level plane: 1 fully right, 0 ahead or behind. Very close sounds stay
    // centred, which also avoids dividing by zero.
    const float side = distance > 1e-4f ? Dot(offset, listener_.right) / distance : 0.0f;
    const float blend = std::min(spatialBlend, 1.0f);
    // Blends from the 2D level of 1 towards the positioned one: a positioned level of 0.5 at blend
    // 0.5 gives 0.75. Pan shrinks by the same blend.
    attenuation = 1.0f + (positioned - 1.0f) * blend;
    pan = std::clamp(side, -1.0f, 1.0f) * blend;
}

void AudioSystem::Record(AudioRecord record) {
    if (!record_) {
        return;
    }
    // Overwrites whatever time the caller put in the record.
    record.time = world_.GetClock().RealTime();
    records_.push_back(std::move(record));
}

// A source already listed is left alone, so playing it again doesn't give it two upkeeps a frame.
void AudioSystem::Enlist(AudioSource& source) {
    for (const Ref<AudioSource>& s : sources_) {
        if (s.Get() == &source) {
            return;
        }
    }
    sources_.emplace_back(&source);
}

void AudioSystem::LateStep() {
    const double now = world_.GetClock().RealTime();
    // A real-time backend advances the voices as it renders them; advancing here as well would run
    // them at double speed.
    if (!backend_->RendersInRealTime()) {
        voices_.Advance(now - lastRealTime_);
    }
    lastRealTime_ = now;

    // Rebuilt from scratch each frame, so when the main camera goes away the listener becomes
    // absent instead of keeping an old pose.
    listener_ = ListenerPose{};
    if (Camera* camera = Camera::Main()) {
        listener_.present = true;
        listener_.position = camera->GetTransform().Position();
        listener_.right = camera->GetTransform().Right();
    }

    // Upkeep may destroy one-shot objects; the list is walked by index on a copy of the handles.
    // The two lists trade storage every frame, so the frame allocates nothing.
    std::vector<Ref<AudioSource>>& sources = upkeepScratch_;
    sources.clear();
    // Leaves sources_ empty for the survivors. A source enlisted during upkeep also lands there,
    // not in the vector being walked, so the loop's iterators stay valid.
    sources.swap(sources_);
    for (const Ref<AudioSource>& s : sources) {
        // A handle whose source is gone, or whose upkeep returns false, is dropped simply by not
        // being copied back.
        if (AudioSource* source = s.Get(); source != nullptr && source->Upkeep(*this)) {
            sources_.push_back(s);
        }
    }
    sources.clear();
}

} // namespace Engine::Audio
