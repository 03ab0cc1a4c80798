#pragma once
/// Puts a panel's focusable elements in one focus layer while the panel shows: it registers
/// them when the panel starts appearing and removes them when it starts disappearing. The
/// layer's elements are every `ISnappable` under this object (inactive ones included) whose
/// nearest `SnapLayer` up the hierarchy is this one, found afresh at each registration, so
/// nested layers split a panel between them and rows added at run time take part.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/gamepadinput/SnapManager.h"

#include <cstdint>
#include <vector>

namespace Halvex::UI {
class Panel;
}

namespace Halvex::UI::GamepadInput {

class SnapLayer : public Engine::Component {
public:
    Engine::Ref<Panel> targetPanel;
    /// The focus layer, 0-31 (a larger key is refused with an error).
    std::uint8_t layer = 0;
    bool debugger = false;
    /// Preferred first focus, in order.
    std::vector<Engine::Ref<Engine::Object>> snapAtAppears;
    /// Leaves registration to the caller.
    bool disableAutoRegistering = false;
    bool updateSnapWhenUnregister = true;

    std::uint8_t Layer() const { return layer; }

    std::vector<SnapManager::SnappableRef> MySnappables() const;
    void RegisterLayer();
    Engine::Task<> UnRegisterLayer();
    /// Refreshes the layer's elements without an automatic focus change in between.
    void UpdateLayer();
    /// Replaces the preferred first focus by `obj` alone.
    void SetSnapTarget(Engine::Object* obj);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UnRegisterFromPanel();
};

} // namespace Halvex::UI::GamepadInput
