#pragma once

#include <string>

namespace Engine::Audio {

class VoiceMixer;

/// Where the mix goes: a device (SDL2_mixer) or nowhere (the null mixer, whose voices the audio
/// system advances on the world's clock).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Whether a device renders the mix in real time (false: the system advances it per frame).
    virtual bool RendersInRealTime() const = 0;
    virtual const char* Name() const = 0;
};

/// Hears nothing.
class NullAudioBackend final : public AudioBackend {
public:
    bool RendersInRealTime() const override { return false; }
    const char* Name() const override { return "null"; }
};

} // namespace Engine::Audio
