/*
 * Keeps a list of texts and a chosen index. Stepping and direct choice both go through SetValue,
 * which stores the index and updates the label before it tells the listeners.
 */
#include "presentation/graphics/devtools/OptionDropdown.h"

#include "engine/gui/Text.h"

#include <algorithm>

namespace Halvex::Graphics::DevTools {

void OptionDropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
}

void OptionDropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void OptionDropdown::SetValue(int index) {
    if (options_.empty()) {
        return;
    }
    // Needs at least one option: with none, the upper bound would be -1, below the lower.
    value_ = std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
    if (Engine::Gui::Text* text = label.Get()) {
        text->SetText(options_[static_cast<std::size_t>(value_)]);
    }
    onValueChanged.Invoke(value_);
}

void OptionDropdown::Next() {
    if (!options_.empty()) {
        // With three options, index 2 steps to 3 % 3 = 0.
        SetValue((value_ + 1) % static_cast<int>(options_.size()));
    }
}

} // namespace Halvex::Graphics::DevTools
