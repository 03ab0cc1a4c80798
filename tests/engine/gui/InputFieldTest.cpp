/*
 * Drives a text field with scripted taps and keys and checks when an edit starts, what typing does
 * to the text and how the edit ends. Input given to Keys() is played out by the Step calls that
 * follow, and the field's listeners write its select and end events into the journal. The tests
 * compare that journal with the focus state and with the number of times platform text input was
 * started and stopped.
 */
#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "engine/platform/TextInput.h"
#include "tests/engine/gui/GuiTestWorld.h"

#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;
using Engine::Platform::TextInput;

class InputFields : public GuiTestWorld {
protected:
    InputFields() {
        Engine::Object& canvas = MakeCanvas("Canvas").GetObject();
        Engine::Object& o = MakeBox("Name", canvas, 100, 100, 400, 60);
        field_ = &o.AddComponent<Engine::Gui::InputField>();
        text_ = &MakeRect("Text", o, 0, 0, 400, 60).AddComponent<Engine::Gui::Text>();
        field_->textComponent = Engine::Ref<Engine::Gui::Text>(text_);
        field_->SetText("Ann");
        field_->onSelect.AddListener([this](const std::string& t) { journal.push_back("select " + t); });
        field_->onEndEdit.AddListener([this](const std::string& t) { journal.push_back("end " + t); });
        MakeBox("Elsewhere", canvas, 600, 100, 100, 100);
        // The counters are static and run on from test to test, so the values at this point are
        // kept and Starts() and Stops() report only the difference.
        starts_ = TextInput::StartCount();
        stops_ = TextInput::StopCount();
        Step();
    }
    void Tap(Vector2 at) {
        Keys().Click(at);
        Step(2);
    }
    void Key(const char* path) {
        Keys().Press(path);
        Step();
        Keys().Release(path);
        Step();
    }
    int Starts() const { return TextInput::StartCount() - starts_; }
    int Stops() const { return TextInput::StopCount() - stops_; }

    Engine::Gui::InputField* field_ = nullptr;
    Engine::Gui::Text* text_ = nullptr;
    int starts_ = 0;
    int stops_ = 0;
};

TEST_F(InputFields, ATapStartsTheEditAndTextInputAndATapElsewhereEndsBoth) {
    EXPECT_FALSE(field_->IsFocused());
    Tap(Vector2(150.0f, 120.0f));
    EXPECT_TRUE(field_->IsFocused());
    EXPECT_TRUE(TextInput::IsActive());
    EXPECT_EQ(1, Starts());
    EXPECT_EQ(&field_->GetObject(), Events().CurrentSelected());

    // "Ann" grows to "Annelé"; the last letter is two bytes in UTF-8, yet one backspace must
    // remove both.
    Keys().TypeText("e\tlé");
    Step();
    Key("<Keyboard>/backspace");
    EXPECT_EQ("Annel", field_->GetText()) << "the tab is dropped; backspace takes the whole é";
    EXPECT_EQ("Annel", text_->GetText());

    // This lands on the Elsewhere box, which spans 600 to 700 across; the field ends at 500.
    Tap(Vector2(650.0f, 120.0f));
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_FALSE(TextInput::IsActive());
    EXPECT_EQ(1, Stops());
    EXPECT_EQ(nullptr, Events().CurrentSelected());
    Keys().TypeText("x");
    Step();
    EXPECT_EQ("Annel", field_->GetText()) << "no typing once the edit ended";
    EXPECT_THAT(journal, ElementsAre("select Ann", "end Annel"));
}

TEST_F(InputFields, EnterKeepsTheTextAndEscapeRestoresIt) {
    field_->Select();
    Keys().TypeText("a");
    Step();
    Key("<Keyboard>/enter");
    EXPECT_FALSE(field_->IsFocused());
    field_->Select();
    Keys().TypeText("bc");
    Step();
    // Escape goes back to the text this edit began with, so "Annabc" becomes "Anna" and not the
    // "Ann" of the first edit. The end event still fires, with the restored text.
    Key("<Keyboard>/escape");
    EXPECT_EQ("Anna", field_->GetText());
    EXPECT_THAT(journal, ElementsAre("select Ann", "end Anna", "select Anna", "end Anna"));
    EXPECT_EQ(2, Starts());
    EXPECT_EQ(2, Stops());
}

TEST_F(InputFields, TheLimitCountsCharactersAndHidingTheFieldEndsTheEdit) {
    field_->SetCharacterLimit(5);
    field_->ActivateInputField();
    // Three characters are already there, so two of these three fit. The result is five characters
    // but seven bytes, which a limit counted in bytes would have cut short.
    Keys().TypeText("éèê");
    Step();
    EXPECT_EQ("Annéè", field_->GetText());
    field_->GetObject().SetActive(false);
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_FALSE(TextInput::IsActive());
    // There is no select event here: ActivateInputField starts the edit without raising onSelect,
    // unlike Select().
    EXPECT_THAT(journal, ElementsAre("end Annéè"));
}

TEST_F(InputFields, ANonInteractableFieldTakesNoEdit) {
    field_->SetInteractable(false);
    // Both ways into an edit, the tap and the direct call, have to be refused.
    Tap(Vector2(150.0f, 120.0f));
    field_->ActivateInputField();
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_EQ(0, Starts());
}

} // namespace
} // namespace Halvex::Tests
