/*
 * Assembles interface objects in code, from a bare canvas or anchored rect up to a panel's hidden,
 * fading screen. The larger builders are made of the smaller: DimmedCard layers Stretched, Centred
 * and Fill, and PanelScreen joins a stretched child to two Fade animations. Callers nest further
 * children in the objects they get back.
 */
#include "content/ui/UIBuilders.h"

#include "engine/core/KeyframeCurve.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"

namespace Halvex::Content::UIBuild {

namespace {

// Reuses a rect the object already has, so a second one is not added on top of it.
Engine::Gui::RectTransform& Rect(Engine::Object& object) {
    if (auto* rect = object.GetComponent<Engine::Gui::RectTransform>()) {
        return *rect;
    }
    return object.AddComponent<Engine::Gui::RectTransform>();
}

} // namespace

UI::Animators::UIAnimation Fade(Engine::Gui::CanvasGroup& group, const char* name, float seconds, float target) {
    UI::Animators::UIAnimation fade;
    fade.Name = name;
    fade.PlayAlphaAnimation = true;
    // The animation keeps a pointer, so the group has to outlive it.
    fade.CanvasGroup = &group;
    // Speed is the inverse of the duration: 0.25 s gives 4 and 0.2 s gives 5. `seconds` must
    // therefore be above 0.
    fade.AlphaSpeed = 1.0f / seconds;
    // Ease out: fast at first, settling at the end.
    fade.AlphaCurve = Engine::KeyframeCurve(
        {Engine::Keyframe{0.0f, 0.0f, 2.0f, 2.0f}, Engine::Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    fade.TargetAlpha = target;
    return fade;
}

Engine::Object& Canvas(const std::string& name, int sortOrder, Engine::Object* parent) {
    Engine::Object& object = Engine::Object::Create(name, parent);
    auto& canvas = object.AddComponent<Engine::Gui::Canvas>();
    canvas.SetRenderMode(Engine::Gui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortOrder(sortOrder);
    return object;
}

Engine::Object& Stretched(const std::string& name, Engine::Object& parent) {
    Engine::Object& object = Engine::Object::Create(name, &parent);
    Rect(object).Stretch();
    return object;
}

Engine::Object& Centred(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                        const Engine::Vector2& offset) {
    Engine::Object& object = Engine::Object::Create(name, &parent);
    auto& rect = Rect(object);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return object;
}

void Fill(Engine::Object& object, const Engine::Color& color) {
    object.AddComponent<Engine::Gui::Image>().SetColor(color);
}

Engine::Object& DimmedCard(Engine::Object& screen, float dimAlpha, const Engine::Vector2& size,
                           const Engine::Color& fill) {
    // The dim is created before the card because the card has to lie over it.
    Fill(Stretched("Dim", screen), Engine::Color{0.0f, 0.0f, 0.0f, dimAlpha});
    Engine::Object& card = Centred("Card", screen, size);
    Fill(card, fill);
    return card;
}

Engine::Gui::Text& Label(Engine::Object& object, const std::string& text, float size, const Engine::Color& color) {
    auto& label = object.AddComponent<Engine::Gui::Text>();
    label.SetText(text);
    label.SetFontStyle(Engine::FontStyle::SansBold);
    label.SetFontSize(size);
    label.SetAlignment(Engine::Gui::TextAnchor::MiddleCenter);
    label.SetColor(color);
    // Lets the pointer through to what the text sits on, such as the button under an "OK" label.
    label.SetRaycastTarget(false);
    return label;
}

Engine::Gui::CanvasGroup& PanelScreen(UI::Panel& panel, const std::string& name) {
    Engine::Object& screen = Stretched(name, panel.GetObject());
    auto& group = screen.AddComponent<Engine::Gui::CanvasGroup>();
    group.SetAlpha(0.0f);
    panel.canvasGroup = &group;
    panel.appearAnimation.push_back(Fade(group, "AppearAnimation", 0.25f, 1.0f));
    panel.disappearAnimation.push_back(Fade(group, "DisappearAnimation", 0.2f, 0.0f));
    // Only this child is switched off; the panel's own object is left as it was.
    screen.SetActive(false);
    return group;
}

} // namespace Halvex::Content::UIBuild
