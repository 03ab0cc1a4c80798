#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

/// Opens the audio device through SDL2_mixer and fills its stream with the voice mixer's mix
/// (SDL2_mixer's music hook: the groups, gains and limiter are ours, SDL does the device and
/// the format conversion). The device is closed when the backend goes.
class SdlAudioBackend final : public AudioBackend {
public:
    /// Null, with the reason in `error`, when no audio device opens.
    static std::unique_ptr<SdlAudioBackend> Open(VoiceMixer& mixer, std::string* error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool RendersInRealTime() const override { return true; }
    const char* Name() const override { return "SDL2_mixer"; }

private:
    explicit SdlAudioBackend(VoiceMixer& mixer);
    static void Fill(void* self, unsigned char* stream, int bytes);

    VoiceMixer& mixer_;
    std::vector<float> mix_;
};

} // namespace Engine::Audio
