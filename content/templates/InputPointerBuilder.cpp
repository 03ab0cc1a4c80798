#include "content/templates/InputPointerBuilder.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "presentation/camera/UICanvas.h"
#include "presentation/input/TeamInputListener.h"

#include <cmath>
#include <memory>

namespace Halvex::Content {

namespace {

/// Above the match's own screens.
constexpr int ARROW_SORT_ORDER = 50;
/// The arrow's picture (pixels) and its size on the screen (pixels).
constexpr int ARROW_TEXTURE = 64;
constexpr float ARROW_LENGTH = 34.0f;
constexpr float ARROW_WIDTH = 28.0f;

/// A white arrow head pointing along +x with a dark rim, on a clear square.
std::shared_ptr<Engine::Gui::Sprite> ArrowSprite() {
    static std::shared_ptr<Engine::Gui::Sprite> sprite;
    if (sprite) {
        return sprite;
    }
    Engine::Image pixels(ARROW_TEXTURE, ARROW_TEXTURE, Engine::Color32{255, 255, 255, 0});
    const float n = static_cast<float>(ARROW_TEXTURE);
    for (int y = 0; y < ARROW_TEXTURE; ++y) {
        for (int x = 0; x < ARROW_TEXTURE; ++x) {
            // Inside the triangle (0, 0), (0, n), (n, n / 2): |y − n/2| < (n − x) / 2.
            const float fx = static_cast<float>(x) + 0.5f;
            const float off = std::fabs(static_cast<float>(y) + 0.5f - n * 0.5f);
            const float edge = (n - fx) * 0.5f - off;
            if (edge > 3.0f) {
                pixels.Set(x, y, Engine::Color32{255, 255, 255, 255});
            } else if (edge > 0.0f) {
                pixels.Set(x, y, Engine::Color32{20, 20, 20, 255});
            }
        }
    }
    sprite = Engine::Gui::Sprite::Create(
        Engine::Texture::Create(std::move(pixels), Engine::TextureWrap::Clamp, Engine::TextureFilter::Bilinear,
                                "InputPointer"));
    return sprite;
}

Engine::Object& BuildInputPointer() {
    Engine::Object& root = Engine::Object::Create("InputPointer");
    auto& canvas = root.AddComponent<Engine::Gui::Canvas>();
    // On the UI camera when the scene has one, else over everything.
    canvas.SetRenderMode(Engine::Gui::RenderMode::ScreenSpaceCamera);
    root.AddComponent<MatchEngine::Cameras::UICanvas>();
    canvas.SetSortOrder(ARROW_SORT_ORDER);
    // One unit, one pixel: the listener places the arrow at a pixel of the screen.
    canvas.SetScaleWithScreenHeight(false);

    Engine::Object& arrow = Engine::Object::Create("Arrow", &root);
    auto& rect = arrow.AddComponent<Engine::Gui::RectTransform>();
    rect.SetAnchors(Engine::Vector2(0.0f), Engine::Vector2(0.0f));
    // The tip is the point it marks.
    rect.SetPivot(Engine::Vector2(1.0f, 0.5f));
    rect.SetSizeDelta(Engine::Vector2(ARROW_LENGTH, ARROW_WIDTH));
    auto& image = arrow.AddComponent<Engine::Gui::Image>();
    image.SetSprite(ArrowSprite());
    image.SetColor(Engine::Color{1.0f, 0.85f, 0.1f, 1.0f});
    image.SetRaycastTarget(false);
    return root;
}

} // namespace

void RegisterInputPointerTemplate() {
    Engine::ObjectTemplates::Register(MatchEngine::UserInput::TeamInputListener::INPUT_POINTER_TEMPLATE,
                                      &BuildInputPointer);
}

} // namespace Halvex::Content
