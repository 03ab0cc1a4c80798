#pragma once
/// Shows the panel of a tab group's selected index and hides the others.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace Halvex::UI {
class Panel;
}

namespace Halvex::UI::Navigation {

class NavigationManager;

class NavigationCategory : public Engine::Component {
public:
    Engine::Ref<NavigationManager> navigationManager;
    /// By index.
    std::vector<Engine::Ref<Panel>> panels;

    void NavUpdate(int index);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Halvex::UI::Navigation
