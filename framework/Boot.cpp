#include "framework/Boot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/IGeneralUILoader.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "framework/loaders/SceneLoader.h"

#include <stdexcept>

namespace Halvex {

namespace {
Engine::Object& RequirePanel(const Engine::Ref<Engine::Object>& panel) {
    Engine::Object* object = panel.Get();
    if (object == nullptr) {
        throw std::runtime_error("LoadPanel is not set");
    }
    return *object;
}
} // namespace

void Boot::OnStart() {
    Engine::Spawn(Run());
}

Engine::Task<> Boot::Run() {
    // Boot's object survives scene loads, and after the awaits only handles and the bus are
    // touched, so the start-up runs to its end even if its scene is replaced under it.
    co_await Engine::Unbind();
    // Unbound, this coroutine may outlive its component: it reads no member after an await.
    const Engine::Ref<Engine::Object> loadPanel = LoadPanel;
    // A start-up that stops half way leaves the user on a still screen; the log must say why.
    try {
        RequirePanel(loadPanel).SetActive(true);
        IGeneralUILoader* uiLoader = Engine::FindFirstOfType<IGeneralUILoader>();
        if (uiLoader == nullptr) {
            throw std::runtime_error("no UI loader to load the general interface");
        }
        co_await uiLoader->LoadGeneralUI();
        RequirePanel(loadPanel).SetActive(false);
        co_await Loaders::SceneLoader::LoadDefaultScene();
        Events::EventManager::Trigger(UI::Events::MainMenuEvent{});
    } catch (const std::exception& e) {
        Engine::Log::Error("[Boot] Start-up failed: {0}", e.what());
    }
}

} // namespace Halvex
