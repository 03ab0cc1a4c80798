// Compiles only: the menu panel's header brings in the interface's own `Utilities` namespace,
// and the interface loader's header must still name the framework's singleton base after it.

#include "ui/panels/MainMenuPanel.h"
#include "ui/UILoader.h"
