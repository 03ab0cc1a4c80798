/*
 * Writes small WAV files into a temporary folder, registers them as audio clips and loads them
 * through asset references. Registration turns a path below the folder into a catalogue key
 * without its extension, loading runs over the next frames, and releasing the reference unloads
 * the clip. A damaged file and an absent folder cover the failing paths.
 */
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipFiles.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

namespace fs = std::filesystem;
using Engine::Audio::AudioClip;

// Bytes go out in host order, which matches the little-endian WAV layout on a little-endian
// machine.
void Put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

/// A 16-bit PCM WAV file of `frames` frames at `rate`.
void WriteWav(const fs::path& path, int rate, int channels, int frames, std::int16_t value) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // Two bytes per sample: 11025 mono frames give 22050 bytes, and 88200 stereo frames give
    // 352800.
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk header make 36.
    Put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, data);
    for (int i = 0; i < frames * channels; ++i) {
        Put16(out, static_cast<std::uint16_t>(value));
    }
}

class AudioClipFiles : public HeadlessWorld {
protected:
    // The process id keeps test runs going on at the same time out of each other's files. Clearing
    // the folder first matters because Register counts whatever it finds.
    AudioClipFiles() : dir_(fs::temp_directory_path() / ("halvex-clips-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
    }
    ~AudioClipFiles() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(AudioClipFiles, WavFilesLoadByReferenceWithTheirLengthAndGoWhenReleased) {
    // 11025 frames at 22050 Hz last 0.5 s and 16384 / 32768 is a level of 0.5. The second file
    // gives 88200 / 44100 = 2 s and -8192 / 32768 = -0.25.
    WriteWav(dir_ / "Audio" / "Match" / "Kick.wav", 22050, 1, 11025, 16384);
    WriteWav(dir_ / "Audio" / "Menu" / "Song.wav", 44100, 2, 88200, -8192);
    ASSERT_EQ(2, Engine::Audio::AudioClipFiles::Register(dir_, "Audio"));

    Engine::AssetRef<AudioClip> kick("Audio/Match/Kick");
    Engine::AssetRef<AudioClip> song("Audio/Menu/Song");
    auto kickLoad = kick.LoadAsync();
    auto songLoad = song.LoadAsync();
    Step(2);
    ASSERT_TRUE(kickLoad->Succeeded()) << kickLoad->Error();
    ASSERT_TRUE(songLoad->Succeeded()) << songLoad->Error();
    Engine::Asset<AudioClip> k = *kickLoad->Result();
    Engine::Asset<AudioClip> s = *songLoad->Result();
    EXPECT_EQ("Kick", k->Name());
    EXPECT_NEAR(0.5f, k->Length(), 1e-6f);
    EXPECT_NEAR(0.5f, k->Samples()->data[100], 1e-4f);
    EXPECT_EQ(2, s->Samples()->channels);
    EXPECT_NEAR(2.0f, s->Length(), 1e-6f);
    EXPECT_NEAR(-0.25f, s->Samples()->data[1], 1e-4f);

    // The handle k is still in scope here, so this shows that an Asset handle does not keep the
    // clip loaded; only the reference does.
    kick.Release();
    EXPECT_FALSE(Engine::AssetCatalogue::IsLoaded("Audio/Match/Kick"));
    EXPECT_FALSE(k) << "the handle reads empty once the last reference is released";
    song.Release();
    EXPECT_FALSE(s);
}

TEST_F(AudioClipFiles, ABrokenFileFailsItsLoadAndAMissingFolderRegistersNothing) {
    fs::create_directories(dir_ / "Audio");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Register looks.
    std::ofstream(dir_ / "Audio" / "Broken.wav") << "not a wave file";
    // The broken file still counts as registered, because its content is first judged when it is
    // loaded.
    ASSERT_EQ(1, Engine::Audio::AudioClipFiles::Register(dir_, "Audio"));
    EXPECT_EQ(0, Engine::Audio::AudioClipFiles::Register(dir_, "Nothing"));
    Engine::AssetRef<AudioClip> broken("Audio/Broken");
    auto load = broken.LoadAsync();
    Step(2);
    EXPECT_FALSE(load->Succeeded());
    EXPECT_NE(std::string::npos, load->Error().find("asset not found"));
    std::string error;
    // Loading directly reports failure by a null result and a filled error string, without the
    // catalogue in between.
    EXPECT_EQ(nullptr, AudioClip::LoadWav((dir_ / "Audio" / "Broken.wav").string(), "Broken", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Halvex::Tests
