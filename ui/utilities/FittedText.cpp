#include "ui/utilities/FittedText.h"

#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace Halvex::UI::Utilities {

namespace {

constexpr float SIZE_STEP = 2.0f;
/// Half a unit of slack: the layout measures in pixels, the rect in reference units.
constexpr float SLACK = 0.5f;

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

/// Whether `label`, holding `text` at its present size, shows it as said in the header.
bool Fits(Engine::Gui::Text& label, const std::string& text, const std::vector<std::string>& words,
          const Engine::Vector2& room) {
    if (!label.Wrap()) {
        label.SetText(text);
        return label.PreferredWidth() <= room.x + SLACK;
    }
    // The layout breaks inside a word only when the word alone is wider than the line.
    for (const std::string& word : words) {
        label.SetText(word);
        if (label.PreferredWidth() > room.x + SLACK) {
            return false;
        }
    }
    label.SetText(text);
    return label.PreferredHeight() <= room.y + SLACK;
}

} // namespace

void SetFittedText(Engine::Gui::Text& label, std::string text, float largest, float smallest) {
    const Engine::Gui::RectTransform* rect = label.GetObject().GetComponent<Engine::Gui::RectTransform>();
    const Engine::Vector2 room = rect != nullptr ? rect->Size() : Engine::Vector2(0.0f);
    const std::vector<std::string> words = Words(text);
    float size = std::max(largest, smallest);
    if (rect != nullptr && room.x > 0.0f) {
        for (; size > smallest; size -= SIZE_STEP) {
            label.SetFontSize(size);
            if (Fits(label, text, words, room)) {
                break;
            }
        }
    }
    label.SetFontSize(std::max(size, smallest));
    label.SetText(std::move(text));
}

} // namespace Halvex::UI::Utilities
