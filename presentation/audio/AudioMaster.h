#pragma once
/// A scene component that owns one bucket player: enabling it loads its collection, disabling
/// it releases the collection's clips. The match and interface sound players derive from it.

#include "engine/async/Task.h"
#include "framework/utilities/SceneObjectSingleton.h"
#include "presentation/audiomanager/AudioCollection.h"
#include "presentation/audiomanager/AudioManager.h"

#include <memory>

namespace Halvex::Audio {

template <class T> class AudioMaster : public Utilities::SceneObjectSingleton<T> {
public:
    /// The collection to load (scene data).
    std::shared_ptr<::AudioManager::Public::AudioCollection> audioCollection;
    std::unique_ptr<::AudioManager::Public::AudioManager> audioManager;
    bool isInitialized = false;

protected:
    void OnEnable() override {
        Utilities::SceneObjectSingleton<T>::OnEnable();
        Engine::Spawn(Initialize());
    }
    void OnDisable() override {
        if (isInitialized) {
            audioManager->UnloadCollection();
            isInitialized = false;
        }
    }

private:
    // Bound to this component: it ends when the component is destroyed while it waits.
    Engine::Task<void> Initialize() {
        // A new player each time; the one before unloads what it held as it goes.
        audioManager = std::make_unique<::AudioManager::Public::AudioManager>();
        co_await audioManager->LoadCollection(audioCollection);
        if (!this->IsEnabledInTree()) {
            // Disabled while loading: the disable found nothing to release yet.
            audioManager->UnloadCollection();
            co_return;
        }
        isInitialized = true;
    }
};

} // namespace Halvex::Audio
