#pragma once
/// The game's sounds: WAV files under the resource folder "Audio" (made by
/// tools/make_sounds.py), loaded by reference as "Audio/Match/Kick_Strong" and so on.

namespace Halvex::Content {

/// The folder of the sound files, under the resource root.
inline constexpr const char* SOUND_FOLDER = "Audio";

/// Makes every sound file a clip by reference; returns how many there are.
int RegisterSounds();

} // namespace Halvex::Content
