/*
 * Collects the focusable elements under its object and hands them to SnapManager as one layer.
 * OnEnable ties registration and removal to the target panel's events and OnDisable unties them,
 * unless the caller has taken over both calls. Removal searches the hierarchy again, so an element
 * must still be under this object at that time to be taken out.
 */
#include "ui/gamepadinput/SnapLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ui/Panel.h"

namespace Halvex::UI::GamepadInput {

std::vector<SnapManager::SnappableRef> SnapLayer::MySnappables() const {
    std::vector<SnapManager::SnappableRef> out;
    for (ISnappable* s : GetObject().GetComponentsInChildren<ISnappable>(true)) {
        // ISnappable itself gives no access to the hierarchy, so the cast crosses over to the
        // Component side of the same object.
        auto* component = dynamic_cast<Engine::Component*>(s);
        if (component == nullptr) {
            continue;
        }
        if (component->GetObject().GetComponentInParent<SnapLayer>(true) == this) {
            out.emplace_back(s);
        }
    }
    return out;
}

void SnapLayer::RegisterLayer() {
    Engine::Log::Info("[SnapLayer] RegisterLayer on {0} => {1}", static_cast<int>(layer), GetObject().Name());
    const auto mine = MySnappables();
    if (debugger) {
        for (const auto& s : mine) {
            Engine::Log::Info("{0}", s->gObject() != nullptr ? s->gObject()->Name() : std::string("null"));
        }
    }
    std::vector<SnapManager::SnappableRef> first;
    for (const auto& o : snapAtAppears) {
        // A missing object still leaves a null entry. AutoSnap reads null as a free choice, so for
        // {missing, B} it may settle on the last focused or nearest element before B is tried.
        first.emplace_back(o.Get() != nullptr ? o->GetComponent<ISnappable>() : nullptr);
    }
    SnapManager::Register(mine, layer, first);
}

Engine::Task<> SnapLayer::UnRegisterLayer() {
    Engine::Log::Info("[SnapLayer] UnRegisterLayer {0}", static_cast<int>(layer));
    const auto mine = MySnappables();
    if (debugger) {
        for (const auto& s : mine) {
            Engine::Log::Info("{0}", s->gObject() != nullptr ? s->gObject()->Name() : std::string("null"));
        }
    }
    SnapManager::UnRegister(mine, layer, updateSnapWhenUnregister);
    SnapManager* manager = SnapManager::Current();
    if (updateSnapWhenUnregister && manager != nullptr && manager->IsEnabled()) {
        co_await SnapManager::AutoSnap(SnapManager::SnappableRef(), false);
    }
}

void SnapLayer::UpdateLayer() {
    // Both UnRegisterLayer and the SnapManager task it starts read this flag as leave to pick a
    // new focus; here RegisterLayer makes that choice afterwards.
    updateSnapWhenUnregister = false;
    Engine::Spawn(UnRegisterLayer());
    updateSnapWhenUnregister = true;
    RegisterLayer();
}

void SnapLayer::SetSnapTarget(Engine::Object* obj) {
    snapAtAppears.clear();
    snapAtAppears.emplace_back(obj);
}

void SnapLayer::UnRegisterFromPanel() {
    Engine::Spawn(UnRegisterLayer());
}

void SnapLayer::OnEnable() {
    if (disableAutoRegistering) {
        return;
    }
    if (Panel* panel = targetPanel.Get()) {
        panel->OnAppearingEvent.AddListener(Engine::Callback<void()>(this, &SnapLayer::RegisterLayer));
        panel->OnDisappearingEvent.AddListener(Engine::Callback<void()>(this, &SnapLayer::UnRegisterFromPanel));
    }
}

void SnapLayer::OnDisable() {
    if (disableAutoRegistering) {
        return;
    }
    if (Panel* panel = targetPanel.Get()) {
        panel->OnAppearingEvent.RemoveListener(Engine::Callback<void()>(this, &SnapLayer::RegisterLayer));
        panel->OnDisappearingEvent.RemoveListener(Engine::Callback<void()>(this, &SnapLayer::UnRegisterFromPanel));
    }
}

} // namespace Halvex::UI::GamepadInput
