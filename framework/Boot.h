#pragma once
/// The framework's start-up: when its component starts it shows the load panel, waits for the
/// general interface, hides the panel, waits for the empty default scene and asks for the main
/// menu. A failure in any step is logged and ends the start-up there.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Object;
}

namespace Halvex {

class Boot : public Engine::Component {
public:
    /// Shown while the interface loads.
    Engine::Ref<Engine::Object> LoadPanel;

protected:
    void OnStart() override;

private:
    Engine::Task<> Run();
};

} // namespace Halvex
