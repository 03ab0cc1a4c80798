/*
 * Hands the sound folder to the engine's clip registration, returning its result unchanged.
 */
#include "content/media/SoundMedia.h"

#include "engine/audio/AudioClipFiles.h"

namespace Halvex::Content {

int RegisterSounds() { return Engine::Audio::AudioClipFiles::RegisterResourceFolder(SOUND_FOLDER); }

} // namespace Halvex::Content
