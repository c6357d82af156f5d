/*
 * Holds one native platform, chosen at start-up from the registered types or else the dummy, and
 * passes frame updates and the review request on to it. Start-up ends through the platform's
 * status event, so TryShowRateUsPopup does nothing until PlatformStatusChanged has seen Done. Two
 * guards limit the prompt: a flag in the settings store, written after a success, and a member set
 * on the first attempt.
 */
#include "marketing/Native/NativeManager.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/dummy/DummyNativePlatform.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

namespace KaltroGames::Marketing::Native {

using Utilities::SDKLog;

NativeManager::NativeManager() : _alive(std::make_shared<NativeManager*>(this)) {}

NativeManager::~NativeManager() {
    if (_platform != nullptr) _platform->OnInitializeStatusChanged.Unsubscribe(this);
    // The platform goes before the token, so nothing it answers on the way out is taken.
    _alive.reset();
    // The token is already gone here, so a completion called while the platform is being destroyed
    // finds it expired and stores nothing.
    _platform.reset();
}

bool NativeManager::IsRateUsPopupShown() { return Platform::SettingsStore::GetInt(IsRateUsPopupShownKey, 0) == 1; }

void NativeManager::SetIsRateUsPopupShown(bool shown) {
    Platform::SettingsStore::SetInt(IsRateUsPopupShownKey, shown ? 1 : 0);
}

void NativeManager::OnInitialize() {
    SDKLog::Info("NativeManager initialize started.");
    SDKLog::Info(std::string("Rate us popup ever shown status : ") + (IsRateUsPopupShown() ? "True" : "False"));
    if (_platform != nullptr) _platform->OnInitializeStatusChanged.Unsubscribe(this);
    _platform.reset();
    if (!Configs()->ShouldUseDummyPlatforms()) {
        if (const auto name = MarketingConfigs::GetSingleMarketingPlatformTypeFor<NativePlatformBase>())
            _platform = Platform::TypeRegistry::Create<NativePlatformBase>(*name);
    }
    // Reached when dummies are configured, when no single type name is found, or when Create gives
    // null.
    if (_platform == nullptr) _platform = std::make_unique<DummyNativePlatform>();
    // Subscribed before Initialize, because a platform may change its status inside that call and
    // the event would be missed.
    _platform->OnInitializeStatusChanged.Subscribe(this, &NativeManager::PlatformStatusChanged);
    _platform->Initialize(*Configs());
}

void NativeManager::PlatformStatusChanged(ProcessStatus status, std::string error) {
    SDKLog::Info("NativeManager initialize status changed as " + std::string(ProcessStatusName(status)) + ".");
    if (status == ProcessStatus::Failed && !error.empty()) SDKLog::Error("Native platform failed: " + error);
    if (status == ProcessStatus::Done) InitializeCompleted(true);
}

void NativeManager::TryShowRateUsPopup() {
    if (!IsInitialized() || Configs() == nullptr || !Configs()->EnableRateUsPopup || IsRateUsPopupShown() ||
        _isRateUsPopupTriedToBeShownInSession || _platform == nullptr)
        return;
    // Set before the request, so a flow that fails still uses up this session's attempt.
    _isRateUsPopupTriedToBeShownInSession = true;
    SDKLog::Info("Store Review Popup requested.");
    std::weak_ptr<NativeManager*> alive = _alive;
    _platform->ShowRateUsPopup([alive](bool success) {
        // A flow that ends after a hard restart answers a manager that no longer exists.
        if (alive.expired() || !success) return;
        SetIsRateUsPopupShown(true);
    });
}

void NativeManager::Update() {
    if (_platform != nullptr) _platform->Update();
}

} // namespace KaltroGames::Marketing::Native
