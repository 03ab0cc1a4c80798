/*
 * Follows a NavigationManager's index updates while enabled, showing one panel and hiding the
 * rest.
 */
#include "ui/navigation/NavigationCategory.h"

#include "engine/core/Log.h"
#include "ui/Panel.h"
#include "ui/navigation/NavigationManager.h"

namespace Halvex::UI::Navigation {

void NavigationCategory::OnEnable() {
    if (NavigationManager* manager = navigationManager.Get()) {
        manager->OnNavigationUpdate.AddListener(Engine::Callback<void(int)>(this, &NavigationCategory::NavUpdate));
    }
}

void NavigationCategory::OnDisable() {
    if (NavigationManager* manager = navigationManager.Get()) {
        // The callback is built anew from the same object and method as in OnEnable, which is what
        // identifies the listener to remove.
        manager->OnNavigationUpdate.RemoveListener(Engine::Callback<void(int)>(this, &NavigationCategory::NavUpdate));
    }
}

void NavigationCategory::NavUpdate(int index) {
    Engine::Log::Info("Catergory Update {0}", index);
    // The others are hidden before the chosen panel appears. An index outside the list, such as -1
    // or 3 with three panels, hides them all and shows none.
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        if (i != index) {
            if (Panel* p = panels[i].Get()) {
                p->Disappear();
            }
        }
    }
    if (index >= 0 && index < static_cast<int>(panels.size())) {
        if (Panel* p = panels[index].Get()) {
            p->Appear();
        }
    }
}

} // namespace Halvex::UI::Navigation
