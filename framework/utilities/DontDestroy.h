#pragma once

#include "engine/core/Component.h"

namespace Halvex::Utilities {

/// Marks its object's root to survive scene loads when the object is created.
class DontDestroy : public Engine::Component {
protected:
    void OnCreate() override;
};

} // namespace Halvex::Utilities
