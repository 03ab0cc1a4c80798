/*
 * Assembles the small widgets that the menu screens share, each as a tree of scene objects under a
 * given parent. In a button the outer object takes the pointer and carries the click and hover
 * events, while the coloured face and its label are nested inside. The hover and unhover listeners
 * pass the face's colour to each other through one shared record. Cancel presses are routed into a
 * back button's own click, so the leaving logic is written once per screen.
 */
#include "content/ui/ScreenButton.h"

#include "content/ui/UIBuilders.h"
#include "engine/core/Gradient.h"
#include "engine/core/Handle.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "ui/panels/CancelBack.h"

#include <algorithm>

namespace Halvex::Content::UIBuild {

namespace {

// The added 0.04 lifts even a black channel, which scaling alone would leave at 0. Red of
// SECONDARY_BUTTON goes from 0.169 to about 0.239; channels stop at 1 and alpha is kept.
Engine::Color Lighter(const Engine::Color& c) {
    return Engine::Color{std::min(1.0f, c.r * 1.18f + 0.04f), std::min(1.0f, c.g * 1.18f + 0.04f),
                         std::min(1.0f, c.b * 1.18f + 0.04f), c.a};
}

} // namespace

UI::InteractiveUIElement& ScreenButton(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                                       const Engine::Vector2& offset, const std::string& label, ButtonKind kind) {
    const bool primary = kind == ButtonKind::Primary;
    const Engine::Color fill = primary ? ACCENT : SECONDARY_BUTTON;
    // FOCUS_GAP is added on both sides, so a 240 x 112 face gets a 256 x 128 focusable rect.
    Engine::Object& object = Centred(name, parent, size + Engine::Vector2(2.0f * FOCUS_GAP), offset);
    // Clear, but it takes the pointer over the whole focusable rect.
    Fill(object, Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    Engine::Object& face = Centred("Face", object, size);
    Fill(face, fill);
    face.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
    Engine::Object& text = Stretched("Label", face);
    Label(text, label, 36.0f, primary ? ON_ACCENT : TEXT);
    auto& element = object.AddComponent<UI::InteractiveUIElement>();
    Engine::Ref<Engine::Gui::Image> image(face.GetComponent<Engine::Gui::Image>());
    // Lit while hovered or focused. The colour it goes back to is the one it had when lit, so
    // a screen that recolours its buttons keeps its colours.
    struct Look {
        Engine::Color base;
        bool lit = false;
    };
    // Both listeners hold this record, so it lives as long as either of them does.
    auto look = std::make_shared<Look>();
    element.onHover.AddListener(Engine::CallbackList<>::Listener::FromCallable(&element, [image, look] {
        Engine::Gui::Image* i = image.Get();
        // Without the `lit` test, a second hover before an unhover would store the lightened
        // colour as the base, and the face would stay too bright.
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

// Finds the face by the child name "Face" that ScreenButton gives it. Neither lookup is checked
// for null, so pass no other kind of element.
Engine::Gui::Image& FaceOf(UI::InteractiveUIElement& button) {
    return *button.GetObject().FindChild("Face")->GetComponent<Engine::Gui::Image>();
}

void CancelGoesBack(Engine::Object& host, UI::Panel& panel, UI::InteractiveUIElement& back) {
    auto& cancel = host.AddComponent<UI::Panels::CancelBack>();
    cancel.panel = &panel;
    Engine::Ref<UI::InteractiveUIElement> button(&back);
    cancel.onCancel.AddListener(Engine::CallbackList<>::Listener::FromCallable(&cancel, [button] {
        // Clicking the button itself keeps cancel and back the same; once the button is gone the
        // press does nothing.
        if (UI::InteractiveUIElement* b = button.Get()) {
            b->OnClick();
        }
    }));
}

UI::Utilities::ImageFiller& RatingBar(const std::string& name, Engine::Object& parent, const Engine::Vector2& size,
                                      const Engine::Vector2& offset, const Engine::Color& back, float fillSpeed) {
    Engine::Object& bar = Centred(name, parent, size, offset);
    Fill(bar, back);
    bar.GetComponent<Engine::Gui::Image>()->SetRaycastTarget(false);
    Engine::Object& fill = Stretched("Fill", bar);
    Fill(fill, ACCENT);
    auto& fillImage = *fill.GetComponent<Engine::Gui::Image>();
    fillImage.SetType(Engine::Gui::ImageType::Filled);
    fillImage.SetFillMethod(Engine::Gui::FillMethod::Horizontal);
    fillImage.SetFillAmount(0.0f);
    fillImage.SetRaycastTarget(false);
    auto& filler = bar.AddComponent<UI::Utilities::ImageFiller>();
    filler.fillerImage = &fillImage;
    filler.fillSpeed = fillSpeed;
    // A single colour key leaves nothing to blend with, so the fill keeps the accent at every
    // amount.
    filler.fillAmountGradient = Engine::Gradient({{ACCENT, 0.0f}}, {});
    return filler;
}

void Hints(Engine::Object& screen, const std::string& text) {
    Engine::Object& hints = Engine::Object::Create("Hints", &screen);
    auto& rect = hints.AddComponent<Engine::Gui::RectTransform>();
    // Anchors and pivot share the bottom-right corner, so the position below is the box's own
    // corner, 48 units in from both edges, and right-aligned text ends there.
    rect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetPivot({1.0f, 0.0f});
    rect.SetSizeDelta({720.0f, 40.0f});
    rect.SetAnchoredPosition({-48.0f, 48.0f});
    Label(hints, text, 24.0f, SECONDARY_TEXT).SetAlignment(Engine::Gui::TextAnchor::MiddleRight);
}

} // namespace Halvex::Content::UIBuild
