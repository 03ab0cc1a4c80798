#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/VoiceMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::Audio {

namespace {
constexpr int CHUNK_FRAMES = 1024;

/// SDL2_mixer and the dozens of decoder and sound-server libraries it brings are loaded when a
/// device is first opened, not with the program: a headless run never opens one, and loading
/// them all at start-up cost it more than a tenth of a second's work before main.
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&::Mix_HookMusic) hookMusic = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    std::string error; // why it did not load; empty when it did
};

template <class F> bool Resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    return out != nullptr;
}

/// The library, loaded once and kept for the run (a device may be opened again).
const MixerLibrary& Mixer() {
    static const MixerLibrary mixer = [] {
        MixerLibrary m;
        void* library = ::dlopen(MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            m.error = std::string("cannot load ") + MIXER_LIBRARY + ": " + (why != nullptr ? why : "unknown error");
            return m;
        }
        if (!Resolve(library, "Mix_OpenAudioDevice", m.openAudioDevice) ||
            !Resolve(library, "Mix_HookMusic", m.hookMusic) || !Resolve(library, "Mix_CloseAudio", m.closeAudio)) {
            m = MixerLibrary{};
            m.error = std::string(MIXER_LIBRARY) + " lacks the functions of SDL2_mixer 2";
        }
        return m;
    }();
    return mixer;
}
} // namespace

SdlAudioBackend::SdlAudioBackend(VoiceMixer& mixer) : mixer_(mixer) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(VoiceMixer& mixer, std::string* error) {
    const MixerLibrary& mix = Mixer();
    if (!mix.error.empty()) {
        if (error != nullptr) {
            *error = mix.error;
        }
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    // No allowed changes: SDL converts our 16-bit stereo stream to whatever the device takes.
    if (mix.openAudioDevice(mixer.OutputRate(), AUDIO_S16SYS, 2, CHUNK_FRAMES, nullptr, 0) != 0) {
        if (error != nullptr) {
            *error = Mix_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(mixer));
    backend->mix_.resize(2 * CHUNK_FRAMES);
    mix.hookMusic(&SdlAudioBackend::Fill, backend.get());
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mixer().hookMusic(nullptr, nullptr);
    Mixer().closeAudio();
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
