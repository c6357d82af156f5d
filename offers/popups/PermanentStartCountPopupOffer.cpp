/*
 * Offers extra start count at set times, sized by how often the player has claimed before, and
 * adds a claimed amount to a stored total. When a show time arrives, the conditions are tested,
 * the value is worked out and the popup is requested. A claim then raises both the claim count and
 * the total. The total lives in a field and in the settings store, and the methods here change the
 * two together. Counts are kept between 0 and MaxCount when read and when written.
 */
#include "offers/popups/PermanentStartCountPopupOffer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "core/utilities/GenericUtilities.h"
#include "offers/popups/PopupOfferConditions.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/store/SettingsStore.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/WheelSystemNumboSpawner.h"

namespace {

// The offer's key followed by the claim-count suffix.
constexpr std::string_view ClaimCountKey = "PermanentStartCount_TotalClaimedCount";

// A stored count read back: below 0 is 0 (with a line naming the key), above the cap is the cap.
int32_t ReadCount(std::string_view key) {
    // A key that was never stored reads as 0, which is an ordinary first start and writes no error
    // line.
    const int32_t stored = Platform::SettingsStore::GetInt(key, 0);
    if (stored < 0) {
        Platform::Log::Error("PermanentStartCountPopupOffer: the stored " + std::string(key) + " is negative (" +
                             std::to_string(stored) + "); reading 0");
        return 0;
    }
    return std::min(stored, PermanentStartCountPopupOffer::MaxCount);
}

// Takes 64 bits so that callers can add first and limit afterwards: MaxCount plus 1 comes back as
// MaxCount instead of wrapping.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, PermanentStartCountPopupOffer::MaxCount));
}

} // namespace

// The field starts from the stored total, so earlier claims carry over into this start.
PermanentStartCountPopupOffer::PermanentStartCountPopupOffer(::GameplayController* gameplayController,
                                                             ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController),
      TotalPermanentStartCountEarned(PermanentStartCountOfferData()) {}

int32_t PermanentStartCountPopupOffer::PermanentStartCountOfferData() { return ReadCount(PermanentStartCountOfferDataKey); }

void PermanentStartCountPopupOffer::SetPermanentStartCountOfferData(int32_t value) {
    Platform::SettingsStore::SetInt(PermanentStartCountOfferDataKey, Saturate(value));
}

int32_t PermanentStartCountPopupOffer::TotalClaimedCount() { return ReadCount(ClaimCountKey); }

void PermanentStartCountPopupOffer::SetTotalClaimedCount(int32_t value) {
    Platform::SettingsStore::SetInt(ClaimCountKey, Saturate(value));
}

bool PermanentStartCountPopupOffer::CanBeMissed() const {
    return PopupOfferConditions::Configs().PermanenStartCountPopupOfferCanBeMissed;
}

// The span refers to the configuration's own list and copies nothing, so it must not outlive that
// list.
std::span<const int> PermanentStartCountPopupOffer::PopupShowTimeArray() const {
    return PopupOfferConditions::Configs().PermanentStartCountPopupTimeStamps;
}

// Field and store are cleared together; otherwise the next construction would bring the old total
// back. The claim count is left alone, so the percentages go on from where they were.
void PermanentStartCountPopupOffer::OnLevelChangeReset() {
    TotalPermanentStartCountEarned = 0;
    SetPermanentStartCountOfferData(0);
}

void PermanentStartCountPopupOffer::OnPopupCanBeActivated(double lifeTime) {
    // A refusal returns before UpdateNextShowTime, so the next show time is moved on only after a
    // request.
    if (!CanShowPopup()) return;
    OfferedStartCount = GetPermanentStartCountValue();
    RequestPopupShow();
    UpdateNextShowTime(lifeTime);
}

bool PermanentStartCountPopupOffer::CanShowPopup() {
    return PopupOfferConditions::Configs().EnablePermanentStartCountPopup && PopupOfferConditions::IsRewardedAdsReady() &&
           PopupOfferConditions::IsPlayingInStage(GameplayController(), GameplayStage::Numbo);
}

void PermanentStartCountPopupOffer::OnOfferClosed(bool isClaimed) {
    if (!isClaimed) return;
    // The claim count rises after the offered value was fixed at request time, so it affects the
    // next offer and not this one.
    SetTotalClaimedCount(Saturate(static_cast<int64_t>(TotalClaimedCount()) + 1));
    // A negative offer counts as 0, so a claim cannot lower the total. A total of 20 and an offer
    // of 5 give 25.
    TotalPermanentStartCountEarned =
        Saturate(static_cast<int64_t>(TotalPermanentStartCountEarned) + std::max<int32_t>(OfferedStartCount, 0));
    SetPermanentStartCountOfferData(TotalPermanentStartCountEarned);
}

// Without services, a wheel system or a spawner the create value is 0, and the configured minimum
// decides the offer unless it is negative.
int32_t PermanentStartCountPopupOffer::GetPermanentStartCountValue() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    Kaltro::Tallix::WheelSystem::WheelSystemManager* wheel = services != nullptr ? services->WheelSystem() : nullptr;
    const WheelSystemNumboSpawner* spawner = wheel != nullptr ? wheel->numboSpawner.Get() : nullptr;
    return StartCountValueFor(TotalClaimedCount(), spawner != nullptr ? spawner->NumboCreateValue : 0);
}

int32_t PermanentStartCountPopupOffer::StartCountValueFor(int32_t claimCount, int32_t createValue) {
    const GameConfigs& configs = PopupOfferConditions::Configs();
    const std::vector<float>& percentages = configs.PermanentStartCountPopupPercentages;
    // An empty list is caught here, so the lookup is not made without data; the percentage is then
    // 0.
    const float percentage = percentages.empty() ? 0.f : GenericUtilities::GetContinousData(percentages, claimCount);
    // A percentage of 25 and a create value of 50 give 12.5, which the next step rounds up to 13.
    // A configured minimum of 20 would raise that to 20.
    const float share = percentage * 0.01f * static_cast<float>(createValue);
    // Infinity and NaN are replaced by 0 before any conversion to an integer, so the minimum below
    // still applies.
    const int32_t value = std::isfinite(share) ? Platform::NumberConvert::SaturatingToInt32(std::ceil(share)) : 0;
    return std::max(configs.PermanentStartCountPopupOfferMinValue, value);
}
