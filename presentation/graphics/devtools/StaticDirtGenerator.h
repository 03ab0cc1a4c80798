#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"
#include "presentation/graphics/AbstractEventRenderer.h"

#include <filesystem>
#include <vector>

namespace Engine {
class Camera;
}

namespace Halvex::Graphics {

/// Makes a texture of dirt marks spread over the pitch, in a scene of its own: when it starts,
/// `poolSize` copies of random templates lie at random points of `fieldSize`, turned at random;
/// `camera` draws them once into `renderTexture`, and the picture goes to
/// "Arts/Textures/StaticDirtTextures/staticDirtTexture_<n>.png" in the data folder.
class StaticDirtGenerator : public AbstractEventRenderer<StaticDirtGenerator> {
public:
    std::vector<Engine::Ref<Engine::Object>> templates;
    Engine::Ref<Engine::Camera> camera;
    Engine::Owned<Engine::RenderTexture> renderTexture;
    Engine::Vector3 fieldSize{84.5f, 0.0f, 60.0f};

    static constexpr const char* FILE_PATTERN =
        "{0}/Arts/Textures/StaticDirtTextures/staticDirtTexture_{1}.png";

    const std::vector<Engine::Ref<Engine::Object>>& Templates() const override { return templates; }

    /// The file the last start wrote (empty when it wrote none).
    const std::filesystem::path& WrittenFile() const { return written_; }

protected:
    void OnStart() override;

private:
    std::filesystem::path written_;
};

} // namespace Halvex::Graphics
