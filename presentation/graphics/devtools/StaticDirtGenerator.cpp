/*
 * Scatters pooled marks over the field, has the camera draw them once and saves the picture as a
 * PNG. Everything happens in order within the start: marks are placed and activated first, then
 * the camera renders, then the pixels are read back and written. The remembered path is cleared at
 * the beginning and set only after a successful save, so it stays empty after any early return.
 */
#include "presentation/graphics/devtools/StaticDirtGenerator.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "presentation/graphics/devtools/DataFolder.h"

#include <string>
#include <system_error>

namespace Halvex::Graphics {

void StaticDirtGenerator::OnStart() {
    AbstractEventRenderer<StaticDirtGenerator>::OnStart();
    written_.clear();
    if (!pool.empty()) {
        for (int i = 0; i < poolSize; ++i) {
            // Each round picks a pool anew, so the templates are mixed and one may appear far more
            // often than another.
            Loaders::Pool<Engine::Transform>& marks =
                pool[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];
            Engine::Transform* mark = marks.Get();
            // A pool that gives no mark only costs this round, so fewer than poolSize marks may
            // lie on the field.
            if (mark == nullptr) {
                continue;
            }
            // Marks lie at height 0, with x and z measured from the field's corner at the origin,
            // not from its centre.
            const Engine::Vector3 at(Engine::Random::Range(0.0f, fieldSize.x), 0.0f,
                                     Engine::Random::Range(0.0f, fieldSize.z));
            const float turn = static_cast<float>(Engine::Random::Range(0, 360));
            mark->SetPositionAndRotation(at, Engine::Euler(0.0f, turn, 0.0f));
            mark->GetObject().SetActive(true);
        }
    }
    Engine::Camera* view = camera.Get();
    Engine::RenderTexture* target = renderTexture.Get();
    if (view == nullptr || target == nullptr) {
        Engine::Log::Error("[StaticDirtGenerator] No camera or render texture: no dirt texture is made");
        return;
    }
    // The target has to be set before rendering, as the pixels are read from that same texture.
    view->SetTarget(renderTexture);
    view->Render();
    Engine::Image pixels = target->ReadPixels();
    // A colour picture: the alpha channel is dropped.
    for (std::size_t i = 3; i < pixels.Bytes().size(); i += 4) {
        pixels.Bytes()[i] = 255;
    }
    // The folder part of the pattern is left empty, giving a text such as
    // "/Arts/Textures/StaticDirtTextures/staticDirtTexture_12.png"; JoinInside strips the leading
    // slash and puts the data folder in front.
    const std::string relative = Engine::Format(FILE_PATTERN, "", Engine::Random::Range(0, 65535));
    const std::optional<std::filesystem::path> file = DevTools::JoinInside(DevTools::DataFolder(), relative);
    if (!file) {
        return;
    }
    std::error_code made;
    std::filesystem::create_directories(file->parent_path(), made);
    std::string error;
    if (!pixels.SavePng(file->string(), &error)) {
        Engine::Log::Error("[StaticDirtGenerator] {0} was not saved: {1}", file->string(), error);
        return;
    }
    written_ = *file;
    Engine::Log::Info("[StaticDirtGenerator] Saved {0}", file->string());
}

} // namespace Halvex::Graphics
