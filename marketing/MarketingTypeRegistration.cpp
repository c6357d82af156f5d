// The marketing library's classes in the type registry: the platform bases, the adapters
// (found by the platform scan), the Dummy platforms (listed, but never picked by the scan)
// and the product kinds. MarketingManager::RegisterTypes() registers them.
#include "marketing/Ads/AdPlatformBase.h"
#include "marketing/Analytics/AnalyticsPlatformBase.h"
#include "marketing/AppTracking/AppTrackingPlatformBase.h"
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/InAppPurchase/InAppPurchasePlatformBase.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "marketing/MarketingManager.h"
#include "marketing/Native/NativePlatformBase.h"
#include "marketing/PlatformBase.h"
#include "marketing/RemoteConfig/RemoteConfigPlatformBase.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "marketing/dummy/DummyAnalyticsPlatform.h"
#include "marketing/dummy/DummyAppTrackingPlatform.h"
#include "marketing/dummy/DummyNativePlatform.h"
#include "marketing/dummy/DummyRemoteConfigPlatform.h"
#include "platform/registry/TypeRegistry.h"

namespace KaltroGames::Marketing {
// Root of the platform tree, registered without a parent; the abstract bases in the blocks below
// name it as theirs. The macros take bare class names, so each block reopens the namespace its
// classes live in.
PLATFORM_REGISTER_BASE_TYPE(PlatformBase)
}
namespace KaltroGames::Marketing::RemoteConfig {
// The second argument is the parent, which is how the registry learns the hierarchy. A service's
// base is marked abstract because it stands for a family of platforms, and the concrete class is
// then attached to it instead of directly to PlatformBase.
PLATFORM_REGISTER_ABSTRACT_TYPE(RemoteConfigPlatformBase, PlatformBase)
PLATFORM_REGISTER_TYPE(DummyRemoteConfigPlatform, RemoteConfigPlatformBase)
}
namespace KaltroGames::Marketing::Analytics {
PLATFORM_REGISTER_ABSTRACT_TYPE(AnalyticsPlatformBase, PlatformBase)
PLATFORM_REGISTER_TYPE(DummyAnalyticsPlatform, AnalyticsPlatformBase)
}
namespace KaltroGames::Marketing::AppTracking {
PLATFORM_REGISTER_ABSTRACT_TYPE(AppTrackingPlatformBase, PlatformBase)
PLATFORM_REGISTER_TYPE(DummyAppTrackingPlatform, AppTrackingPlatformBase)
}
namespace KaltroGames::Marketing::Native {
PLATFORM_REGISTER_ABSTRACT_TYPE(NativePlatformBase, PlatformBase)
PLATFORM_REGISTER_TYPE(DummyNativePlatform, NativePlatformBase)
}
namespace KaltroGames::Marketing::Ads {
// The same two-level pattern as the other services: naming AdPlatformBase as the parent keeps
// advertisement platforms apart from, say, analytics ones, although both lead back to
// PlatformBase.
PLATFORM_REGISTER_ABSTRACT_TYPE(AdPlatformBase, PlatformBase)
PLATFORM_REGISTER_TYPE(DummyAdPlatform, AdPlatformBase)
}
namespace KaltroGames::Marketing::InAppPurchase {
// Products form a second tree with its own root, unrelated to PlatformBase. The three kinds are
// siblings directly under IAPProduct, so a bundle is not registered as a kind of consumable or
// non-consumable. The store platform base shares this namespace but belongs to the platform tree.
PLATFORM_REGISTER_BASE_TYPE(IAPProduct)
PLATFORM_REGISTER_TYPE(ConsumableIAPProduct, IAPProduct)
PLATFORM_REGISTER_TYPE(NonConsumableIAPProduct, IAPProduct)
PLATFORM_REGISTER_TYPE(IAPBundle, IAPProduct)
PLATFORM_REGISTER_ABSTRACT_TYPE(InAppPurchasePlatformBase, PlatformBase)
}

namespace KaltroGames::Marketing {

// One list drives the registration function below, so a new class needs an entry here as well as
// its own registration macro. Entries carry no namespace, so a name has to be unique across the
// library's namespaces. Parents are listed ahead of their children, for example PlatformBase, then
// AdPlatformBase, then DummyAdPlatform; keep new entries in that pattern.
#define KALTRO_MARKETING_TYPES(X)                                                                                      \
    X(PlatformBase)                                                                                                    \
    X(RemoteConfigPlatformBase)                                                                                        \
    X(DummyRemoteConfigPlatform)                                                                                       \
    X(LocalFileRemoteConfigPlatform)                                                                                   \
    X(AnalyticsPlatformBase)                                                                                           \
    X(DummyAnalyticsPlatform)                                                                                          \
    X(RecordingAnalyticsPlatform)                                                                                      \
    X(AppTrackingPlatformBase)                                                                                         \
    X(DummyAppTrackingPlatform)                                                                                        \
    X(AdjustAppTrackingPlatform)                                                                                       \
    X(FacebookAppTrackingPlatform)                                                                                     \
    X(FirebaseAppTrackingPlatform)                                                                                     \
    X(NativePlatformBase)                                                                                              \
    X(DummyNativePlatform)                                                                                             \
    X(GoogleNativePlatform)                                                                                            \
    X(AdPlatformBase)                                                                                                  \
    X(DummyAdPlatform)                                                                                                 \
    X(OlvastMaxAdPlatform)                                                                                             \
    X(IAPProduct)                                                                                                      \
    X(ConsumableIAPProduct)                                                                                            \
    X(NonConsumableIAPProduct)                                                                                         \
    X(IAPBundle)                                                                                                       \
    X(InAppPurchasePlatformBase)                                                                                       \
    X(DummyInAppPurchasePlatform)                                                                                      \
    X(LocalStoreInAppPurchasePlatform)

namespace {
// Expands the list into RegisterMarketingTypeList(). The unnamed namespace keeps that function
// local, so outside callers have to go through RegisterPlatformTypes() and its run-once guard.
PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterMarketingTypeList, KALTRO_MARKETING_TYPES)
}

// Belongs to the configuration class so that code working with configurations can register the
// types without creating a facade.
void MarketingConfigs::RegisterPlatformTypes() {
    // A function-local static is initialized once, on the first call, and the language makes
    // concurrent first callers wait for it to finish. A second scene's facade therefore passes
    // through without registering again. If registration threw, the static would stay
    // uninitialized and the next call would try again.
    static const bool registered = [] {
        RegisterMarketingTypeList();
        // The value carries no information; the static just needs something to be initialized
        // with.
        return true;
    }();
    (void)registered;
}

// Forwards instead of registering by itself, so both entry points share one guard and calling them
// in either order registers the list once.
void MarketingManager::RegisterTypes() { MarketingConfigs::RegisterPlatformTypes(); }

} // namespace KaltroGames::Marketing
