#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Engine::Gui {
class Text;
}

namespace Halvex::Graphics::DevTools {

/// The developer tools' choice among texts: the chosen text shows on `label`, and a click steps
/// to the next one (the interface has no drop-down list of its own).
class OptionDropdown : public Engine::Component {
public:
    /// Told the new index at every choice.
    Engine::CallbackList<int> onValueChanged;
    Engine::Ref<Engine::Gui::Text> label;

    const std::vector<std::string>& Options() const { return options_; }
    int Value() const { return value_; }

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    /// Chooses `index` (kept within the options) and tells the listeners; nothing without options.
    void SetValue(int index);
    /// The next choice, after the last the first.
    void Next();

private:
    std::vector<std::string> options_;
    int value_ = 0;
};

} // namespace Halvex::Graphics::DevTools
