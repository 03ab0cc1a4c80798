#pragma once
/// A one-line text input. Selecting it in the event system (a press on it, or `Select()`)
/// starts the edit: it then accepts typing, the platform's text input is on, and typed text is
/// appended (up to `CharacterLimit` characters when above 0; control characters dropped).
/// Backspace deletes the last character. Enter, a press elsewhere, deselecting it, or
/// `DeactivateInputField()` ends the edit and keeps the text; Escape or the "Cancel" action
/// ends it and restores the text the edit began with. Every edit's end invokes `onEndEdit`, and
/// the selection invokes `onSelect`, both with the text.

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/gui/Selectable.h"

#include <array>
#include <string>

namespace Engine::Gui {

class Graphic;
class Text;

class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ICancelHandler {
public:
    CallbackList<std::string> onSelect;
    CallbackList<std::string> onEndEdit;
    CallbackList<std::string> onValueChanged;
    /// Shows the text.
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;

    const std::string& GetText() const { return text_; }
    /// Notifies `onValueChanged` when it differs; cut to the limit.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    /// Characters (code points); 0: no limit.
    int CharacterLimit() const { return limit_; }
    void SetCharacterLimit(int limit);

    /// Whether the edit is on ("accepts typing now").
    bool IsFocused() const { return focused_; }
    /// Selects it in the current event system, which starts the edit.
    void Select();
    /// Starts the edit when it takes input (without changing the event system's selection).
    void ActivateInputField();
    /// Ends the edit, keeping the text.
    void DeactivateInputField();

    void OnPointerDown(PointerEvent& event) override;
    void OnSelect(BaseEvent& event) override;
    void OnDeselect(BaseEvent& event) override;
    void OnCancel(BaseEvent& event) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnLostInput() override;

private:
    void OnTextInput(const std::string& typed);
    void EndEdit(bool restore);
    void Show();
    /// Whether a keyboard key went down since the last frame (keys are read by their held
    /// state; typing itself comes as text).
    bool KeyWentDown(int key);

    std::string text_;
    std::string original_;
    int limit_ = 0;
    bool focused_ = false;
    std::array<bool, 3> keysHeld_{false, false, false};
};

} // namespace Engine::Gui
