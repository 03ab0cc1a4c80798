#pragma once
/// Where the match screens ask for the medium-rectangle ad. The ad facade registers itself as
/// the provider once it exists; until one is registered (or after it is destroyed) a request
/// shows nothing and changes nothing, so the screens never depend on an ad being there.

#include "engine/core/Handle.h"

namespace Halvex::Shell::Ads {

class MediumRectangleAds {
public:
    /// The facade's side: a component that shows and hides the medium rectangle.
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual void ShowMediumBanner() = 0;
        virtual void HideMediumBanner() = 0;
    };

    /// `provider` must be a component; it is dropped when it is destroyed. Null unregisters.
    static void SetProvider(Provider* provider) { ProviderRef() = Engine::Ref<Provider>(provider); }
    static Provider* CurrentProvider() { return ProviderRef().Get(); }

    static void ShowMediumBanner() {
        if (Provider* p = CurrentProvider()) {
            p->ShowMediumBanner();
        }
    }
    static void HideMediumBanner() {
        if (Provider* p = CurrentProvider()) {
            p->HideMediumBanner();
        }
    }

private:
    static Engine::Ref<Provider>& ProviderRef() {
        static Engine::Ref<Provider> provider;
        return provider;
    }
};

} // namespace Halvex::Shell::Ads
