/*
 * Runs the editing of a UTF-8 string. Selection normally starts an edit through OnSelect and
 * ActivateInputField, and every way of ending it goes through EndEdit; focused_ guards both, so
 * repeated calls do nothing. While the edit is on, typed text arrives through the input system's
 * listener, and OnUpdate polls backspace, enter and escape. Text edits go through SetText, which
 * applies the limit, refreshes the display and notifies.
 */
#include "engine/gui/InputField.h"

#include "engine/core/Object.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/Text.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/TextInput.h"

namespace Engine::Gui {

namespace {

// The constants below index both this table and keysHeld_, so the three must stay in step.
constexpr const char* KEYS[] = {"backspace", "enter", "escape"};
constexpr int BACKSPACE = 0;
constexpr int ENTER = 1;
constexpr int ESCAPE = 2;

// UTF-8 bytes after the first of a code point have the form 10xxxxxx.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) {
        n += IsContinuation(c) ? 0 : 1;
    }
    return n;
}

/// `s` cut to at most `limit` code points (never inside one).
std::string CutTo(std::string s, int limit) {
    if (limit <= 0) {
        return s;
    }
    int n = 0;
    // Cuts only where the next code point starts. With limit 2, "aéb" is cut at byte 3, which
    // keeps both bytes of "é".
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == limit) {
                s.resize(i);
                return s;
            }
            ++n;
        }
    }
    return s;
}

/// Typed text without control characters (a one-line field takes no tabs or line breaks).
std::string Printable(const std::string& typed) {
    std::string out;
    out.reserve(typed.size());
    // Read as unsigned, so the bytes of multi-byte characters, 0x80 and up, pass the test.
    for (unsigned char c : typed) {
        if (c >= 0x20 && c != 0x7F) {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Adding and removing both build the callback here, so they name the same field and method.
InputSystem::TextCallback Listener(InputField* field, void (InputField::*method)(const std::string&)) {
    return InputSystem::TextCallback(field, method);
}

} // namespace

void InputField::OnCreate() {
    onSelect.SetOwner(&GetObject());
    onEndEdit.SetOwner(&GetObject());
    onValueChanged.SetOwner(&GetObject());
    Show();
}

void InputField::SetText(std::string text) {
    // Cut before comparing, so a text that differs only beyond the limit neither redraws nor
    // notifies.
    text = CutTo(std::move(text), limit_);
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Show();
    // Invoked last, so a callback reads the new text and finds the display already updated.
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = CutTo(std::move(text), limit_);
    Show();
}

void InputField::SetCharacterLimit(int limit) {
    limit_ = limit < 0 ? 0 : limit;
    // Applies the new limit to the present text; this notifies only if something was cut off.
    SetText(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) {
        t->SetText(text_);
    }
    if (Graphic* p = placeholder.Get()) {
        p->SetEnabled(text_.empty());
    }
}

void InputField::Select() {
    if (EventSystem* system = EventSystem::Current()) {
        system->SetSelected(&GetObject());
    } else {
        ActivateInputField();
    }
}

void InputField::ActivateInputField() {
    InputSystem* input = InputSystem::Active();
    // Returning when already focused keeps original_ from being overwritten in mid-edit and the
    // listener from being added twice.
    if (focused_ || !IsInteractable()) {
        return;
    }
    focused_ = true;
    original_ = text_;
    // Keys already down (the press that selected with Enter, say) do not count as new presses.
    for (std::size_t i = 0; i < keysHeld_.size(); ++i) {
        keysHeld_[i] = true;
    }
    if (input != nullptr) {
        input->AddTextListener(Listener(this, &InputField::OnTextInput));
    }
    Platform::TextInput::Start();
}

void InputField::DeactivateInputField() {
    EndEdit(false);
}

void InputField::EndEdit(bool restore) {
    if (!focused_) {
        return;
    }
    // Cleared before anything else, because SetText and ClearSelected can lead back here through
    // callbacks or OnDeselect; the nested call then returns at once and onEndEdit runs once per
    // edit.
    focused_ = false;
    if (InputSystem* input = InputSystem::Active()) {
        input->RemoveTextListener(Listener(this, &InputField::OnTextInput));
    }
    Platform::TextInput::Stop();
    if (restore) {
        // Restoring notifies onValueChanged if the text differs, before onEndEdit receives the
        // restored text.
        SetText(original_);
    }
    // The selection follows the edit, so the next press on the field starts a new one.
    if (EventSystem* system = EventSystem::Current();
        system != nullptr && system->CurrentSelected() == &GetObject() && !system->AlreadySelecting()) {
        system->ClearSelected();
    }
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_) {
        return;
    }
    const std::string add = Printable(typed);
    if (add.empty()) {
        return;
    }
    // A full field ignores typing. When only part fits, SetText cuts the rest: limit 5 with "abc"
    // and typed "xyz" gives "abcxy".
    if (limit_ > 0 && CodePoints(text_) >= limit_) {
        return;
    }
    SetText(text_ + add);
}

// A key counts as held if any keyboard that is not on screen holds it, and as gone down only when
// it was not held at the previous call. Each call stores the new state, so a second call for the
// same key in one frame would miss the press.
bool InputField::KeyWentDown(int key) {
    bool held = false;
    if (InputSystem* input = InputSystem::Active()) {
        for (InputDevice* device : input->Devices()) {
            if (device->IsLayout("Keyboard") && !device->IsOnScreen()) {
                if (const InputControl* c = device->FindControl(KEYS[key])) {
                    held = held || c->IsPressed();
                }
            }
        }
    }
    const bool wentDown = held && !keysHeld_[static_cast<std::size_t>(key)];
    keysHeld_[static_cast<std::size_t>(key)] = held;
    return wentDown;
}

void InputField::OnUpdate() {
    if (!focused_) {
        return;
    }
    // All three keys are read before any is acted on, so their held states stay current whichever
    // one ends the edit.
    const bool backspace = KeyWentDown(BACKSPACE);
    const bool enter = KeyWentDown(ENTER);
    const bool escape = KeyWentDown(ESCAPE);
    if (backspace && !text_.empty()) {
        std::string shorter = text_;
        // Steps back over continuation bytes to the start of the last code point: "aé" has 3
        // bytes, end moves from 2 to 1, and "a" remains.
        std::size_t end = shorter.size() - 1;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(shorter[end]))) {
            --end;
        }
        shorter.resize(end);
        SetText(std::move(shorter));
    }
    // Escape wins when both keys go down in one frame, and it also undoes a backspace applied just
    // above.
    if (escape) {
        EndEdit(true);
    } else if (enter) {
        EndEdit(false);
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Removes the text listener and stops the platform's text input along with the field.
    EndEdit(false);
}

void InputField::OnLostInput() {
    EndEdit(false);
}

void InputField::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (event.button != PointerButton::Left || !IsInteractable()) {
        return;
    }
    EventSystem* system = event.System() != nullptr ? event.System() : EventSystem::Current();
    // Selecting starts the edit through OnSelect. A field that is already selected, or has no
    // event system, is activated directly.
    if (system != nullptr && system->CurrentSelected() != &GetObject()) {
        system->SetSelected(&GetObject());
    } else if (!focused_) {
        ActivateInputField();
    }
}

void InputField::OnSelect(BaseEvent&) {
    // Runs before the edit begins, so a text set by an onSelect callback becomes the one that
    // cancelling restores.
    onSelect.Invoke(text_);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEvent&) {
    EndEdit(false);
}

void InputField::OnCancel(BaseEvent&) {
    EndEdit(true);
}

} // namespace Engine::Gui
