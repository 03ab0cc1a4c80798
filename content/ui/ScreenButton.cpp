#include "content/ui/ScreenButton.h"

#include "content/ui/UIBuilders.h"
#include "engine/core/Handle.h"
#include "engine/gui/Image.h"

#include <algorithm>

namespace Halvex::Content::UIBuild {

namespace {

Engine::Color Lighter(const Engine::Color& c) {
    return Engine::Color{std::min(1.0f, c.r * 1.18f + 0.04f), std::min(1.0f, c.g * 1.18f + 0.04f),
                         std::min(1.0f, c.b * 1.18f + 0.04f), c.a};
}

} // namespace

UI::InteractiveUIElement& ScreenButton(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                                       const Engine::Vector2& offset, const std::string& label, ButtonKind kind) {
    const bool primary = kind == ButtonKind::Primary;
    const Engine::Color fill = primary ? ACCENT : SECONDARY_BUTTON;
    Engine::Object& object = Centred(name, parent, size, offset);
    Fill(object, fill);
    Engine::Object& text = Stretched("Label", object);
    Label(text, label, 36.0f, primary ? ON_ACCENT : TEXT);
    auto& element = object.AddComponent<UI::InteractiveUIElement>();
    Engine::Ref<Engine::Gui::Image> image(object.GetComponent<Engine::Gui::Image>());
    // Lit while hovered or focused. The colour it goes back to is the one it had when lit, so
    // a screen that recolours its buttons keeps its colours.
    struct Look {
        Engine::Color base;
        bool lit = false;
    };
    auto look = std::make_shared<Look>();
    element.onHover.AddListener(Engine::CallbackList<>::Listener::FromCallable(&element, [image, look] {
        Engine::Gui::Image* i = image.Get();
        if (i != nullptr && !look->lit) {
            look->base = i->GetColor();
            look->lit = true;
            i->SetColor(Lighter(look->base));
        }
    }));
    element.onUnHover.AddListener(Engine::CallbackList<>::Listener::FromCallable(&element, [image, look] {
        Engine::Gui::Image* i = image.Get();
        if (i != nullptr && look->lit) {
            look->lit = false;
            i->SetColor(look->base);
        }
    }));
    return element;
}

} // namespace Halvex::Content::UIBuild
