#include "ui/Selector.h"

namespace Halvex::UI {

void Selector::Select(int i) {
    currentSelected_ = i;
    if (!updateSilently) {
        OnSelectionUpdate.Invoke(i);
    }
}

void Selector::Next() {
    if (Max <= 0) {
        return;
    }
    Select(currentSelected_ + 1 < Max ? currentSelected_ + 1 : 0);
}

void Selector::Back() {
    if (Max <= 0) {
        return;
    }
    Select(currentSelected_ - 1 < 0 ? Max - 1 : currentSelected_ - 1);
}

void Selector::SetSelected(int i) {
    if (Max <= 0) {
        return;
    }
    // A stored index out of range (a tampered preference) selects the first entry rather than
    // reaching the handlers as an index nobody can hold.
    Select(i >= 0 && i < Max ? i : 0);
}

void Selector::SetSelectedSilent(int i) {
    const bool was = updateSilently;
    updateSilently = true;
    SetSelected(i);
    updateSilently = was;
}

} // namespace Halvex::UI
