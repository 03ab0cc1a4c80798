/*
 * Gives a template its interface sound player: a child object whose collection comes from the
 * resource store by path.
 */
#include "content/templates/InterfaceSounds.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "presentation/audio/UINavigationAudio.h"
#include "presentation/audiomanager/AudioCollection.h"

namespace Halvex::Content {

Audio::UINavigationAudio& AddInterfaceSounds(Engine::Object& root) {
    auto& player = Engine::Object::Create("UINavigationAudio", &root).AddComponent<Audio::UINavigationAudio>();
    // Set while the build's batch is open, so the collection is there when hooks run.
    player.audioCollection =
        Engine::ResourceStore::Get<::AudioManager::Public::AudioCollection>(MENU_SOUND_COLLECTION);
    return player;
}

} // namespace Halvex::Content
