#pragma once
/// A cyclic choice among `Max` entries with a change callback, stepped by arrow buttons. The
/// index is always in 0..Max-1; with no entries nothing is selected and nobody is told.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace Halvex::UI {

class Selector : public Engine::Component {
public:
    /// Told the new index of every change that is not silent.
    Engine::CallbackList<int> OnSelectionUpdate;
    int Max = 0;
    bool updateSilently = false;

    int CurrentSelected() const { return currentSelected_; }

    void Next();
    void Back();
    /// Selects `i`; an index outside 0..Max-1 selects 0.
    void SetSelected(int i);
    void SetSelectedSilent(int i);

private:
    void Select(int i);

    int currentSelected_ = 0;
};

} // namespace Halvex::UI
