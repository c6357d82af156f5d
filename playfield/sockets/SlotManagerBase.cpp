/*
 * Sets up a playfield's sockets from purchase codes and saved texts, then keeps ownership, placed
 * bumpers and prices in step through the sockets' events. A bumper event updates the active list
 * and rewrites its text; a newly acquired socket rewrites the owned indices and reprices the
 * sockets still for sale, because a price depends on how many were bought in that currency.
 * IsInitialized holds back both saves while Initialize is restoring, and a reset unsubscribes
 * before it destroys bumpers.
 */
#include "playfield/sockets/SlotManagerBase.h"

#include <algorithm>
#include <span>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/random/Random.h"

namespace {
constexpr int32_t MaxPrice = 2147483646;
}

// A code outside 1 to 3 means owned from the start. Initialize passes such a socket on as free,
// which keeps it out of the bought counts.
SlotManagerBase::PurchaseKind SlotManagerBase::DecodePurchaseCode(int code) {
    switch (code) {
    case 1: return {SlotState::Buyable, false, false};
    case 2: return {SlotState::Buyable, true, false};
    case 3: return {SlotState::Buyable, false, true};
    default: return {SlotState::Acquired, false, false};
    }
}

// Sockets beyond the end of the table read as code 0, which decodes to Acquired: with three codes,
// socket 3 and later are free.
int SlotManagerBase::PurchaseCodeAt(const std::vector<int>& codes, int index) {
    if (index < 0 || static_cast<size_t>(index) >= codes.size()) return 0;
    return codes[static_cast<size_t>(index)];
}

// The number already bought selects the table entry. With 5 sockets and 2 bought the index is 2,
// and an entry of 100 times 1.5 gives 150; a count of 7 would be held at index 4.
int SlotManagerBase::CalculatePrice(const std::vector<int>& table, int boughtCount, int slotCount, float multiplier,
                                    std::string_view tableName) {
    // The inner max keeps the upper bound at 0 for an empty socket list; std::clamp is undefined
    // when the upper bound is below the lower.
    const int index = std::clamp(boughtCount, 0, std::max(slotCount - 1, 0));
    const int entry = GenericUtilities::PriceFromTable(std::span<const int>(table), index, tableName);
    // Returned before the multiplication, so callers can still recognise the marker by equality.
    if (entry == GenericUtilities::UnbuyablePrice) return entry;
    // Single precision as the prices always were, then saturated: never a wrapped price.
    const float price = multiplier * static_cast<float>(entry);
    const int32_t rounded = Platform::NumberConvert::RoundToInt32Saturating(static_cast<double>(price));
    return std::clamp(rounded, 0, MaxPrice);
}

// Copies just the scene-set fields. The data manager, active bumpers and subscriptions are not
// taken over, so a copy needs its own Initialize.
SlotManagerBase::SlotManagerBase(const SlotManagerBase& other)
    : Platform::Component(other), slotControllers(other.slotControllers), safeZoneCenter(other.safeZoneCenter),
      safeZoneSize(other.safeZoneSize) {}

void SlotManagerBase::OnCloned(const Platform::CloneContext& context) {
    for (auto*& slot : slotControllers) context.Remap(slot);
}

void SlotManagerBase::Initialize(int levelId, const BumperMaterialSet& materialSet) {
    // Drops subscriptions from an earlier Initialize, so a second call does not register the
    // handlers twice.
    Unsubscribe();
    _levelId = levelId;
    std::string dataKey;
    std::string acquiredKey;
    OnPrepareDataManager(dataKey, acquiredKey);
    DataManager = std::make_unique<SlotDataManager>(dataKey, acquiredKey);
    ActiveBumperControllers.clear();
    // While this is false both save methods return at once, so events during the restore cannot
    // write a half-filled list over the saved text.
    IsInitialized = false;

    const int slotCount = static_cast<int>(slotControllers.size());
    const std::optional<std::vector<int>> acquired = DataManager->LoadAcquiredData(slotCount);

    std::vector<int> codes = PurchaseTypes();
    const GameConfigs* configs = GameConfigs::Instance;
    if (CanOverridePurchaseTypeByLevel() && configs != nullptr) {
        auto it = configs->LevelBasedSlotPurchaseTypes.find(levelId);
        // The map's list replaces the general one entirely; sockets it does not reach fall to code
        // 0, not to the general code.
        if (it != configs->LevelBasedSlotPurchaseTypes.end()) codes = it->second;
    }
    PlayerWallet* wallet = GetPlayerWallet();
    for (int i = 0; i < slotCount; ++i) {
        SlotControllerBase* slot = slotControllers[static_cast<size_t>(i)];
        if (slot == nullptr) {
            Platform::Log::Error("SlotManagerBase: socket " + std::to_string(i) + " is missing");
            continue;
        }
        const PurchaseKind kind = DecodePurchaseCode(PurchaseCodeAt(codes, i));
        SlotState state = kind.State;
        // Saved ownership outranks a brick, and a brick outranks the code. A code 1 socket is
        // Acquired if saved, Hidden if only covered, and Buyable otherwise.
        const bool saved = acquired && std::find(acquired->begin(), acquired->end(), i) != acquired->end();
        if (saved)
            state = SlotState::Acquired;
        else if (slot->IsCoveredByBrick)
            state = SlotState::Hidden; // until its brick bursts, whatever its code
        // Free is judged by the code, not by the final state. A code 1 socket loaded as owned
        // therefore still counts as bought, and prices do not drop after a reload.
        slot->Initialize(i, state, wallet, kind.State == SlotState::Acquired, kind.IsRewarded, kind.IsGold,
                         materialSet);
        // Subscribed before the restore below, because Slot_OnSaveBumperData is where bumpers
        // enter ActiveBumperControllers.
        slot->OnSaveBumperData.Subscribe(this, &SlotManagerBase::Slot_OnSaveBumperData);
        slot->OnDestroyBumperData.Subscribe(this, &SlotManagerBase::Slot_OnDestroyBumperData);
        slot->OnSlotStateChanged.Subscribe(this, &SlotManagerBase::Slot_OnSlotStateChanged);
    }

    // Restore the saved bumpers; the reader has already dropped entries outside the sockets
    // and repeats of a socket (the first entry stays).
    for (const SlotDataManager::Data& data : DataManager->LoadData(slotCount)) {
        SlotControllerBase* slot = slotControllers[static_cast<size_t>(data.slotIndex)];
        if (slot == nullptr) continue;
        // A saved bumper is enough to own its socket, even when the owned indices lack it or a
        // brick had left it Hidden.
        if (slot->GetSlotState() != SlotState::Acquired) slot->ChangeSlotState(SlotState::Acquired, false);
        slot->SpawnBumperController(data.operation, data.level);
    }

    // Must precede SaveAcquiredData, which would otherwise return early and leave ownership gained
    // in the restore unsaved and the sockets unpriced.
    IsInitialized = true;
    SaveAcquiredData();
    OnInitialize();
}

void SlotManagerBase::UnloadLevel() { ResetSaveData(); }

void SlotManagerBase::ResetSaveData() {
    if (DataManager) DataManager->ResetSaveData();
    // Destroy quietly: the saved texts stay empty for the next map.
    Unsubscribe();
    for (auto& ref : ActiveBumperControllers)
        if (auto* bumper = ref.Get()) bumper->Object().Destroy();
    for (SlotControllerBase* slot : slotControllers)
        if (slot != nullptr) slot->ActiveBumperController.Reset();
    ActiveBumperControllers.clear();
    // Blocks both saves until the next Initialize.
    IsInitialized = false;
}

// Rebuilds the list from the sockets' current states, then reprices, since a newly owned socket
// can move the table index for the others.
void SlotManagerBase::SaveAcquiredData() {
    if (!IsInitialized || !DataManager) return;
    std::vector<int> indices;
    for (SlotControllerBase* slot : slotControllers)
        if (slot != nullptr && slot->GetSlotState() == SlotState::Acquired) indices.push_back(slot->SlotIndex);
    std::sort(indices.begin(), indices.end());
    DataManager->SaveAcquiredData(indices);
    UpdateSlotCurrencyPrices();
}

void SlotManagerBase::SaveNumberData() {
    if (!IsInitialized || !DataManager) return;
    std::vector<SlotDataManager::Data> data;
    for (const auto& ref : ActiveBumperControllers) {
        BumperController* bumper = ref.Get();
        // An entry needs a socket index, so a bumper without a socket is left out, as are dead
        // references and bumpers marked not saveable.
        if (bumper == nullptr || !bumper->IsSaveable || bumper->ConnectedSlot == nullptr) continue;
        data.push_back({bumper->Operation, bumper->Level, bumper->ConnectedSlot->SlotIndex});
    }
    DataManager->SaveData(data);
}

float SlotManagerBase::SoftMultiplier() const {
    return SlotServices::Instance != nullptr ? SlotServices::Instance->SoftCurrencyMultiplierForLevel() : 1.f;
}

float SlotManagerBase::GoldMultiplier() const {
    return SlotServices::Instance != nullptr ? SlotServices::Instance->GoldCurrencyMultiplierForLevel() : 1.f;
}

// Any socket not sold for gold gets the money price, rewarded ones included;
// UpdateSlotCurrencyPrices discards the result for those.
int SlotManagerBase::GetPriceAccordingToCurrencyType(const SlotControllerBase& slot) const {
    const int slotCount = static_cast<int>(slotControllers.size());
    if (slot.IsBuyableWithGold)
        return CalculatePrice(GoldCurrencyPurchaseAmounts(), GetBoughtGoldSlotCount(), slotCount, GoldMultiplier(),
                              "of the sockets' gold prices");
    return CalculatePrice(SoftCurrencyPurchaseAmounts(), GetBoughtSoftCurrencySlotCount(), slotCount,
                          SoftMultiplier(), "of the sockets' money prices");
}

void SlotManagerBase::UpdateSlotCurrencyPrices() {
    for (SlotControllerBase* slot : slotControllers) {
        if (slot == nullptr) continue;
        const int price = GetPriceAccordingToCurrencyType(*slot);
        if (slot->GetSlotState() == SlotState::Buyable && !slot->IsBuyableWithRewarded) slot->SetPrice(price);
    }
}

// Free and rewarded sockets do not raise prices. With 9 owned, of which 4 are free, 1 rewarded and
// 1 gold, the gold count is 1 and the money count 3.
int SlotManagerBase::GetBoughtGoldSlotCount() const {
    int count = 0;
    for (const SlotControllerBase* s : slotControllers)
        if (s != nullptr && s->GetSlotState() == SlotState::Acquired && s->IsBuyableWithGold &&
            !s->IsBuyableWithRewarded && !s->IsFree)
            ++count;
    return count;
}

int SlotManagerBase::GetBoughtSoftCurrencySlotCount() const {
    int count = 0;
    for (const SlotControllerBase* s : slotControllers)
        if (s != nullptr && s->GetSlotState() == SlotState::Acquired && !s->IsBuyableWithGold &&
            !s->IsBuyableWithRewarded && !s->IsFree)
            ++count;
    return count;
}

// Gives -1 when no bumper matches. Gifts are skipped here but do count in
// GetLowestItemLevelForOperation.
int SlotManagerBase::GetHighestItemLevelForOperation(MathOperationType operation) const {
    int highest = -1;
    for (const auto& ref : ActiveBumperControllers) {
        const BumperController* b = ref.Get();
        if (b == nullptr || b->Operation != operation || b->CanWorldCanvasVisible || b->IsGift) continue;
        highest = std::max(highest, b->Level);
    }
    return highest;
}

int SlotManagerBase::GetLowestItemLevelForOperation(MathOperationType operation) const {
    // Also the result when no bumper matches, so callers must not take 100 as proof that one
    // exists.
    int lowest = 100;
    for (const auto& ref : ActiveBumperControllers) {
        const BumperController* b = ref.Get();
        if (b == nullptr || b->Operation != operation || b->CanWorldCanvasVisible) continue;
        lowest = std::min(lowest, b->Level);
    }
    return lowest;
}

namespace {
bool IsOpenEmpty(const SlotControllerBase* s) {
    return s != nullptr && s->GetSlotState() == SlotState::Acquired && !s->ActiveBumperController;
}
} // namespace

int SlotManagerBase::EmptySlotCount() const {
    int count = 0;
    for (const SlotControllerBase* s : slotControllers)
        if (IsOpenEmpty(s)) ++count;
    return count;
}

int SlotManagerBase::EmptySlotCountWithAttachAttribute() const {
    int count = 0;
    for (const SlotControllerBase* s : slotControllers)
        if (IsOpenEmpty(s) && s->CanAttach()) ++count;
    return count;
}

// Takes the first match in list order and reports the socket's own SlotIndex; index becomes -1
// when none is open.
bool SlotManagerBase::HasEmptySlot(int& index) const {
    for (const SlotControllerBase* s : slotControllers)
        if (IsOpenEmpty(s)) {
            index = s->SlotIndex;
            return true;
        }
    index = -1;
    return false;
}

bool SlotManagerBase::TryGetEmptySlotWithAttachAttribute(SlotControllerBase*& slot) const {
    for (SlotControllerBase* s : slotControllers)
        if (IsOpenEmpty(s) && s->CanAttach()) {
            slot = s;
            return true;
        }
    slot = nullptr;
    return false;
}

SlotControllerBase* SlotManagerBase::GetRandomEmptySlot() const {
    const int count = EmptySlotCount();
    if (count == 0) return nullptr;
    int pick = Platform::Random::Range(0, count);
    // The pick counts down on open empty sockets alone. With 1, 4 and 6 open and a pick of 1,
    // socket 1 lowers it to 0 and socket 4 is returned.
    for (SlotControllerBase* s : slotControllers)
        if (IsOpenEmpty(s) && pick-- == 0) return s;
    return nullptr;
}

// An empty socket list gives null without a log entry, while a bad index into a filled list is
// logged as an error.
SlotControllerBase* SlotManagerBase::GetSlotControllerAtIndex(int index) const {
    if (slotControllers.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= slotControllers.size()) {
        Platform::Log::Error("SlotManagerBase: no socket " + std::to_string(index));
        return nullptr;
    }
    return slotControllers[static_cast<size_t>(index)];
}

void SlotManagerBase::Slot_OnSaveBumperData(BumperController* bumper) {
    if (bumper == nullptr) return;
    ActiveBumperControllers.emplace_back(bumper);
    SaveNumberData();
}

void SlotManagerBase::Slot_OnDestroyBumperData(BumperController* bumper) {
    // Removed before saving, so the text no longer holds this bumper; references that have died
    // meanwhile are swept out too.
    std::erase_if(ActiveBumperControllers, [bumper](const Platform::Ref<BumperController>& r) {
        return r.Get() == bumper || !r;
    });
    SaveNumberData();
}

void SlotManagerBase::Slot_OnSlotStateChanged(SlotControllerBase* slot, SlotState state) {
    if (state == SlotState::Acquired) SaveAcquiredData();
    // A socket uncovered by its brick was never priced while hidden: its price is set now, from
    // what has been bought meanwhile.
    if (state == SlotState::Buyable) UpdateSlotCurrencyPrices();
}

void SlotManagerBase::Unsubscribe() {
    for (SlotControllerBase* slot : slotControllers) {
        if (slot == nullptr) continue;
        slot->OnSaveBumperData.Unsubscribe(this);
        slot->OnDestroyBumperData.Unsubscribe(this);
        slot->OnSlotStateChanged.Unsubscribe(this);
    }
}

// The sockets' events hold this object as subscriber and must not call it once it is gone.
void SlotManagerBase::OnDestroy() { Unsubscribe(); }
