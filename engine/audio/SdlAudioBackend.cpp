#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/VoiceMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::Audio {

namespace {
constexpr int CHUNK_FRAMES = 1024;
} // namespace

SdlAudioBackend::SdlAudioBackend(VoiceMixer& mixer) : mixer_(mixer) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(VoiceMixer& mixer, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    // No allowed changes: SDL converts our 16-bit stereo stream to whatever the device takes.
    if (Mix_OpenAudioDevice(mixer.OutputRate(), AUDIO_S16SYS, 2, CHUNK_FRAMES, nullptr, 0) != 0) {
        if (error != nullptr) {
            *error = Mix_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(mixer));
    backend->mix_.resize(2 * CHUNK_FRAMES);
    Mix_HookMusic(&SdlAudioBackend::Fill, backend.get());
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(std::int16_t));
    // Called on the audio thread; the buffer only grows if the device asks for a larger chunk.
    if (static_cast<int>(backend.mix_.size()) < 2 * frames) {
        backend.mix_.resize(2 * static_cast<size_t>(frames));
    }
    backend.mixer_.Render(backend.mix_.data(), frames);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    for (int i = 0; i < 2 * frames; ++i) {
        const float s = std::clamp(backend.mix_[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
}

} // namespace Engine::Audio
