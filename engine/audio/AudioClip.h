#pragma once
/// A sound clip: decoded PCM in memory, mono or stereo, at its own sample rate.
///
/// Clips are assets loaded by reference (`Engine::AssetRef<AudioClip>`, see
/// AudioClipFiles.h for the WAV files under the resource root). The samples are shared with the
/// voices that play them, so a clip released while it sounds finishes its voices safely.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

/// The PCM of a clip: interleaved float samples in [-1, 1].
struct ClipSamples {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> data;

    std::int64_t Frames() const { return channels > 0 ? static_cast<std::int64_t>(data.size()) / channels : 0; }
};

class AudioClip {
public:
    AudioClip(std::string name, std::shared_ptr<const ClipSamples> samples);

    /// Decodes a WAV file (8 or 16 bit integer or 32 bit float PCM, mono or stereo). Null, with
    /// the reason in `error`, when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string name,
                                              std::string* error = nullptr);
    /// A clip made in code (tests, generated media): mono samples at `sampleRate`.
    static std::shared_ptr<AudioClip> FromMono(std::string name, int sampleRate, std::vector<float> samples);

    /// The clip's name: the file stem for a loaded file.
    const std::string& Name() const { return name_; }
    /// Length in seconds at pitch 1.
    float Length() const;
    const std::shared_ptr<const ClipSamples>& Samples() const { return samples_; }

private:
    std::string name_;
    std::shared_ptr<const ClipSamples> samples_;
};

} // namespace Engine::Audio
