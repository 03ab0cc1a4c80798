#pragma once
/// Holds the two interface templates: the general one (menus, loading, big-loading and error
/// panels, pickers, settings) and the match one (pre-match screen, scoreboards, match panels).
/// It has no behaviour of its own: start-up loads the general template, the match loader swaps
/// the two around each match. At most one instance of each template exists.

#include "framework/IGeneralUILoader.h"
#include "framework/loaders/SingleAddressableLoader.h"
#include "framework/utilities/SceneObjectSingleton.h"

namespace Halvex::UI {

class UILoader : public Halvex::Utilities::SceneObjectSingleton<UILoader>, public IGeneralUILoader {
public:
    Loaders::SingleAddressableLoader GeneralUILoader;
    Loaders::SingleAddressableLoader MatchUILoader;

    Engine::Task<> LoadGeneralUI() override { return GeneralUILoader.Load(); }
};

} // namespace Halvex::UI
