/*
 * Plays the part of a rewarded-advert network with a local panel. A request made through
 * `RewardedAds` reaches the installed provider, which passes it to the overlay's `Show`. That
 * keeps the completion in `pending_`, which also marks an advert as showing, until `Close` takes
 * it out and reports the reward.
 */
#include "shell/AdvertStandIn.h"

#include "engine/core/Log.h"

#include <utility>

namespace Halvex::Shell {

namespace {

/// The installed provider: it reaches the overlay through a handle, so a request after the
/// overlay is gone shows nothing.
class OverlayProvider : public Engine::Services::RewardedAdProvider {
public:
    explicit OverlayProvider(Engine::Ref<AdvertStandIn> overlay) : overlay_(std::move(overlay)) {}
    void Show(Completion done) override {
        if (AdvertStandIn* overlay = overlay_.Get()) {
            overlay->Show(std::move(done));
        }
    }

private:
    Engine::Ref<AdvertStandIn> overlay_;
};

} // namespace

void AdvertStandIn::OnCreate() {
    Panel::OnCreate();
    if (UI::InteractiveUIElement* button = closeButton.Get()) {
        button->onClick.AddListener(Engine::CallbackList<>::Listener(this, &AdvertStandIn::Close));
    }
    provider_ = std::make_shared<OverlayProvider>(Self<AdvertStandIn>());
    Engine::Services::RewardedAds::Install(provider_);
}

void AdvertStandIn::OnDestroy() {
    // Only the provider this overlay installed is removed, so one that has since taken its place
    // stays.
    if (Engine::Services::RewardedAds::Installed() == provider_) {
        Engine::Services::RewardedAds::Install(nullptr);
    }
    provider_.reset();
}

void AdvertStandIn::Show(Engine::Services::RewardedAdProvider::Completion done) {
    if (pending_) {
        Engine::Log::Warning("[AdvertStandIn] An advert is already showing.");
        return;
    }
    pending_ = std::move(done);
    Appear();
}

void AdvertStandIn::Close() {
    if (!pending_) {
        return;
    }
    // Emptied before the callback runs, so a completion that asks for another advert at once is
    // accepted by `Show` instead of dropped.
    Engine::Services::RewardedAdProvider::Completion done = std::exchange(pending_, nullptr);
    Disappear();
    if (done) {
        done(true);
    }
}

} // namespace Halvex::Shell
