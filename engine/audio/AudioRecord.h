#pragma once

#include "engine/audio/MixerGroup.h"
#include "engine/core/Handle.h"

#include <string>

namespace Engine {
class Object;
}

namespace Engine::Audio {

enum class AudioRecordKind {
    /// A source started its own clip (`AudioSource::Play`).
    Play,
    /// A one-shot on a source (`AudioSource::PlayOnce`).
    OneShot,
    /// A positioned one-shot (`AudioSource::PlayAt`).
    PlayAt,
    /// A source stopped (`AudioSource::Stop`), or a one-shot stopped for a new voice.
    Stop,
    /// An exposed mixer parameter was set.
    Parameter
};

/// One entry of the audio system's journal (kept by the null mixer, and on request by SDL).
struct AudioRecord {
    AudioRecordKind kind = AudioRecordKind::Play;
    /// Real time of the world's clock (the virtual clock headless), seconds.
    double time = 0.0;
    /// The clip's name (plays and stops).
    std::string clip;
    /// The source's object and its name at the time.
    Ref<Object> source;
    std::string sourceName;
    MixerGroup group = MixerGroup::Master;
    /// The gain asked for, unclamped: the one-shot's gain, or the source's volume.
    float gain = 1.0f;
    /// Parameter changes: the name and the value in dB.
    std::string parameter;
    float value = 0.0f;
};

} // namespace Engine::Audio
