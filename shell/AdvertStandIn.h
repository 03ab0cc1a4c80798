#pragma once
/// The local stand-in of the rewarded-advert network for the windowed game: asked for an
/// advert, it shows a short "advert" overlay with a close button; closing it earns the reward.
/// It installs itself as the rewarded-advert provider when created and removes itself when
/// destroyed. One advert shows at a time; a request while one shows is dropped.

#include "engine/core/Handle.h"
#include "engine/services/RewardedAds.h"
#include "ui/InteractiveUIElement.h"
#include "ui/Panel.h"

#include <memory>

namespace Halvex::Shell {

class AdvertStandIn : public UI::Panel {
public:
    Engine::Ref<UI::InteractiveUIElement> closeButton;

    /// Shows the overlay; `done` runs with true once it is closed.
    void Show(Engine::Services::RewardedAdProvider::Completion done);
    /// Dismisses the advert shown, earning its reward; nothing when none shows.
    void Close();
    bool IsShowing() const { return static_cast<bool>(pending_); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Services::RewardedAdProvider::Completion pending_;
    std::shared_ptr<Engine::Services::RewardedAdProvider> provider_;
};

} // namespace Halvex::Shell
