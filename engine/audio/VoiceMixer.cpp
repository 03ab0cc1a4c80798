/*
 * Keeps a bounded pool of playing clips and mixes them into a stereo buffer. Start adds a voice
 * and returns its id; the setters and Stop find it by that id and do nothing if it has already
 * ended. Time passes through Step, called either by Render while mixing or by Advance without
 * sound, and both erase voices that end. One mutex guards the pool, the group gains and the pause
 * flag, so changes wait while a buffer is being mixed.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {

namespace {

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

// The rate is held to at least 1 because Render divides by it. The limiter reads outputRate_,
// which must therefore stay declared before limiter_.
VoiceMixer::VoiceMixer(int outputRate) : outputRate_(std::max(outputRate, 1)), limiter_(outputRate_) {
    voices_.reserve(VOICE_COUNT);
}

// The caller must hold the mutex, which is not recursive. The pointer is good only until a voice
// is added or erased.
VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
    for (Voice& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

VoiceId VoiceMixer::Start(const VoiceStart& start, VoiceId* stolen) {
    if (stolen != nullptr) {
        *stolen = 0;
    }
    // Refusing empty clips lets Render read frame 0 without a check. The 0 returned is never a
    // voice's id, as ids start at 1.
    if (!start.samples || start.samples->Frames() == 0) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (static_cast<int>(voices_.size()) >= VOICE_COUNT) {
        auto oldest = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it) {
            // Order grows with each start, so the smallest value marks the oldest one-shot. Voices
            // not marked as one-shots are never taken.
            if (it->oneShot && (oldest == voices_.end() || it->order < oldest->order)) {
                oldest = it;
            }
        }
        if (oldest == voices_.end()) {
            return 0;
        }
        if (stolen != nullptr) {
            *stolen = oldest->id;
        }
        voices_.erase(oldest);
    }
    Voice v;
    v.id = nextId_++;
    v.order = nextOrder_++;
    v.samples = start.samples;
    // Bad numbers become harmless ones here, before they reach the mix. A negative pitch would
    // walk the position back past the clip's start, so it becomes 0, which holds the voice in
    // place until its pitch changes or it is stopped.
    v.gain = std::max(Finite(start.gain, 0.0f), 0.0f);
    v.pitch = std::max(Finite(start.pitch, 1.0f), 0.0f);
    v.pan = std::clamp(Finite(start.pan, 0.0f), -1.0f, 1.0f);
    v.attenuation = std::clamp(Finite(start.attenuation, 1.0f), 0.0f, 1.0f);
    v.loop = start.loop;
    v.oneShot = start.oneShot;
    v.group = start.group;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void VoiceMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

bool VoiceMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return id != 0 && Find(id) != nullptr;
}

void VoiceMixer::SetGain(VoiceId id, float gain) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        // A value that is not finite leaves the current gain as it is, whereas Start falls back to
        // silence.
        v->gain = std::max(Finite(gain, v->gain), 0.0f);
    }
}

void VoiceMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->pitch = std::max(Finite(pitch, v->pitch), 0.0f);
    }
}

void VoiceMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        // Takes effect when the clip next reaches its end, so clearing it lets the current pass
        // play out.
        v->loop = loop;
    }
}

void VoiceMixer::SetSpatial(VoiceId id, float pan, float attenuation) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->pan = std::clamp(Finite(pan, 0.0f), -1.0f, 1.0f);
        v->attenuation = std::clamp(Finite(attenuation, 1.0f), 0.0f, 1.0f);
    }
}

void VoiceMixer::SetGroupGains(const std::array<float, MIXER_GROUP_COUNT>& gains) {
    std::lock_guard lock(mutex_);
    groupGains_ = gains;
}

void VoiceMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool VoiceMixer::Paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

// The caller holds the mutex and passes a distance in the clip's own frames, with sample rate and
// pitch already applied.
bool VoiceMixer::Step(Voice& v, double clipFrames) const {
    const double length = static_cast<double>(v.samples->Frames());
    v.position += clipFrames;
    if (v.position < length) {
        return true;
    }
    if (!v.loop || length <= 0.0) {
        return false;
    }
    // The remainder copes with a step longer than the clip: in a loop of 100 frames, position 90
    // plus 250 is 340, which wraps to 40.
    v.position = std::fmod(v.position, length);
    return true;
}

void VoiceMixer::Render(float* out, int frames) {
    // Cleared before the pause check, so paused output is silence and not what the buffer held
    // before. The frame count below also grows while paused.
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    std::lock_guard lock(mutex_);
    rendered_ += std::max(frames, 0);
    if (paused_ || frames <= 0) {
        return;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = *it;
        const ClipSamples& pcm = *v.samples;
        const std::int64_t length = pcm.Frames();
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output at pitch 1 moves 0.5,
        // and at pitch 2 moves 1.
        const double step = static_cast<double>(pcm.sampleRate) / outputRate_ * v.pitch;
        const float gain = std::min(v.gain, MAX_VOICE_GAIN) * groupGains_[static_cast<int>(v.group)] * v.attenuation;
        // A balance pan: the centre keeps both sides at unity.
        const float left = gain * std::min(1.0f, 1.0f - v.pan);
        // Panning only lowers the far side: at pan 0.5 the left gets half the gain and the right
        // all of it.
        const float right = gain * std::min(1.0f, 1.0f + v.pan);
        bool alive = true;
        for (int f = 0; f < frames && alive; ++f) {
            // Position 10.25 reads frame 10 and blends a quarter of the way to frame 11. The
            // position is always inside the clip here, because a voice ends as soon as Step moves
            // it past the last frame.
            const std::int64_t i0 = static_cast<std::int64_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i0));
            std::int64_t i1 = i0 + 1;
            if (i1 >= length) {
                // On the last frame a loop blends into its first frame, avoiding a jump at the
                // seam; otherwise the frame is blended with itself.
                i1 = v.loop ? 0 : i0;
            }
            float l = 0.0f;
            float r = 0.0f;
            if (pcm.channels == 2) {
                l = pcm.data[2 * i0] + (pcm.data[2 * i1] - pcm.data[2 * i0]) * t;
                r = pcm.data[2 * i0 + 1] + (pcm.data[2 * i1 + 1] - pcm.data[2 * i0 + 1]) * t;
            } else {
                // Any channel count other than 2 is read as mono and sent to both sides.
                l = r = pcm.data[i0] + (pcm.data[i1] - pcm.data[i0]) * t;
            }
            out[2 * f] += l * left;
            out[2 * f + 1] += r * right;
            alive = Step(v, step);
        }
        // Erasing shifts later voices down, so v must not be used after this line.
        it = alive ? it + 1 : voices_.erase(it);
    }
    // The limiter works on the finished sum, since voices that are quiet alone can still exceed
    // the ceiling together.
    for (int f = 0; f < frames; ++f) {
        limiter_.Process(out[2 * f], out[2 * f + 1]);
    }
}

void VoiceMixer::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    if (paused_ || !(seconds > 0.0)) {
        return;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        // The output rate plays no part here: 0.5 s of a 44100 Hz clip at pitch 2 moves it 44100
        // frames.
        const double frames = seconds * it->samples->sampleRate * it->pitch;
        it = Step(*it, frames) ? it + 1 : voices_.erase(it);
    }
}

int VoiceMixer::ActiveVoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

std::int64_t VoiceMixer::RenderedFrames() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

} // namespace Engine::Audio
