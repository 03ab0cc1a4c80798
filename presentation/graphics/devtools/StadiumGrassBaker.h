#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <string>

namespace Halvex::Graphics {

/// Bakes the look of the pitch in a scene of its own: shortly after it starts, a screenshot at
/// `textureQuality` times the screen's size goes to `savePath` + "screen.png" inside the data
/// folder.
class StadiumGrassBaker : public Engine::Component {
public:
    std::string savePath = "Arts/";
    int textureQuality = 2;

    static constexpr const char* FILE_NAME = "screen.png";
    static constexpr int WAIT_MS = 100;

protected:
    void OnStart() override;

private:
    Engine::Task<void> Bake();
};

} // namespace Halvex::Graphics
