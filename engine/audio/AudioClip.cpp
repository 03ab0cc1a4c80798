/*
 * Turns WAV files or generated samples into clips that hold float PCM. LoadWav lets SDL parse the
 * container, converts the raw bytes by sample format, frees SDL's buffer and then rejects what it
 * can't use. Both factories end in the constructor, which makes sure a clip has a sample block.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace Engine::Audio {

AudioClip::AudioClip(std::string name, std::shared_ptr<const ClipSamples> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    // An empty block replaces null, so Length can dereference samples_ without a check.
    if (!samples_) {
        samples_ = std::make_shared<ClipSamples>();
    }
}

float AudioClip::Length() const {
    if (samples_->sampleRate <= 0) {
        return 0.0f;
    }
    // Frames are divided, not single samples: 44100 stereo floats are 22050 frames, which last 0.5
    // s at 44100 Hz.
    return static_cast<float>(static_cast<double>(samples_->Frames()) / samples_->sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, int sampleRate, std::vector<float> samples) {
    auto pcm = std::make_shared<ClipSamples>();
    pcm->sampleRate = sampleRate;
    pcm->channels = 1;
    pcm->data = std::move(samples);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error != nullptr) {
            *error = path + ": " + why;
        }
        return nullptr;
    };
    // SDL's reader parses the RIFF container; it needs no audio device.
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &bytes) == nullptr) {
        return fail(SDL_GetError());
    }
    auto pcm = std::make_shared<ClipSamples>();
    pcm->sampleRate = wavFormat.freq;
    pcm->channels = wavFormat.channels;
    bool known = true;
    switch (wavFormat.format) {
    case AUDIO_S16LSB: {
        const size_t n = bytes / 2;
        pcm->data.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Sint16 v = 0;
            // Copying the two bytes avoids an unaligned read. Dividing by 32768 maps -32768 to -1
            // and 16384 to 0.5.
            std::memcpy(&v, buffer + 2 * i, 2);
            pcm->data[i] = static_cast<float>(v) / 32768.0f;
        }
        break;
    }
    case AUDIO_U8: {
        pcm->data.resize(bytes);
        for (size_t i = 0; i < bytes; ++i) {
            // Unsigned samples are centred on 128: 0 becomes -1, 128 becomes 0 and 255 about
            // 0.992.
            pcm->data[i] = (static_cast<float>(buffer[i]) - 128.0f) / 128.0f;
        }
        break;
    }
    case AUDIO_F32LSB: {
        const size_t n = bytes / 4;
        pcm->data.resize(n);
        std::memcpy(pcm->data.data(), buffer, n * 4);
        break;
    }
    default:
        // Only noted here, so that the buffer is freed below on this path too.
        known = false;
        break;
    }
    SDL_FreeWAV(buffer);
    if (!known) {
        return fail("unsupported sample format");
    }
    if (pcm->channels < 1 || pcm->channels > 2 || pcm->sampleRate <= 0) {
        return fail("only mono and stereo clips are supported");
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

} // namespace Engine::Audio
