#pragma once
/// Panels for the tests: a panel whose hooks write into a journal, on an object of its own or on
/// its canvas group's object, with fades of a known length.

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/Panel.h"

#include <string>
#include <vector>

namespace Halvex::Tests {

class JournalPanel : public UI::Panel {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnAppearing() override {
        Note("OnAppearing");
        Panel::OnAppearing();
    }
    void OnDisappearing() override {
        Note("OnDisappearing");
        Panel::OnDisappearing();
    }
    void OnAppeared() override {
        Note("OnAppeared");
        Panel::OnAppeared();
    }
    void Deactivated() override {
        Note("Deactivated");
        Panel::Deactivated();
    }
    void OnDisappeared() override {
        Note("OnDisappeared");
        Panel::OnDisappeared();
    }

private:
    void Note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(hook);
        }
    }
};

class PanelWorld : public HeadlessWorld {
protected:
    /// A fade of `seconds` to `target` on `group`.
    static UI::Animators::UIAnimation Fade(Engine::Gui::CanvasGroup& group, float seconds, float target,
                                           float delay = 0.0f) {
        UI::Animators::UIAnimation a;
        a.PlayAlphaAnimation = true;
        a.CanvasGroup = &group;
        a.AlphaSpeed = 1.0f / seconds;
        a.AlphaDelay = delay;
        a.TargetAlpha = target;
        return a;
    }

    /// A canvas with a group object holding the panel (`onGroupObject`) or with the panel on an
    /// object of its own beside it.
    JournalPanel& MakePanel(bool onGroupObject = false) {
        Engine::Object& canvas = Make("Canvas");
        canvas.AddComponent<Engine::Gui::Canvas>();
        Engine::Object& screen = Make("Screen", &canvas);
        group = &screen.AddComponent<Engine::Gui::CanvasGroup>();
        Engine::Object& host = onGroupObject ? screen : Make("PanelHost", &canvas);
        JournalPanel& panel = host.AddComponent<JournalPanel>();
        panel.journal = &journal;
        panel.canvasGroup = group;
        screen.SetActive(false);
        return panel;
    }

    std::vector<std::string> journal;
    Engine::Gui::CanvasGroup* group = nullptr;
};

} // namespace Halvex::Tests
