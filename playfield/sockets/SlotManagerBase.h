#pragma once
// SlotManagerBase: all sockets of a map. Sets their states from the purchase codes, the saved
// owned list and the bricks lying over them (hidden until uncovered), prices them by how many of each currency were bought, restores and saves
// their bumpers, and answers the other parts' queries about free sockets and levels.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/savedata/MathOperationType.h"
#include "playfield/bumpers/BumperMaterialSet.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotDataManager.h"
#include "playfield/sockets/SlotState.h"
#include "platform/math/Vector3.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"

class PlayerWallet;

class SlotManagerBase : public Platform::Component {
public:
    // What a purchase code means: 1 money, 2 rewarded advertisement, 3 gold, anything else free.
    struct PurchaseKind {
        SlotState State = SlotState::Acquired;
        bool IsRewarded = false;
        bool IsGold = false;
        bool operator==(const PurchaseKind&) const = default;
    };
    static PurchaseKind DecodePurchaseCode(int code);
    // The code of a socket: codes[index], or free (0) past the end.
    static int PurchaseCodeAt(const std::vector<int>& codes, int index);
    // multiplier x table[clamp(boughtCount, 0, slotCount - 1)] (continued past the table's
    // end) in single precision, rounded half to even, saturated to 0 .. 2147483646.
    // UnbuyablePrice (GenericUtilities) for an empty table or a negative entry, said once per tableName.
    static int CalculatePrice(const std::vector<int>& table, int boughtCount, int slotCount, float multiplier,
                              std::string_view tableName = "of the sockets");

    // Set in the scene.
    std::vector<SlotControllerBase*> slotControllers;
    Platform::Vector3 safeZoneCenter;
    Platform::Vector3 safeZoneSize;

    bool IsInitialized = false;
    std::vector<Platform::Ref<BumperController>> ActiveBumperControllers;
    std::unique_ptr<SlotDataManager> DataManager;
    int LevelId() const { return _levelId; }

    SlotManagerBase() = default;
    // A copy takes the scene settings only (no data manager, bumpers or state).
    SlotManagerBase(const SlotManagerBase& other);

    void Initialize(int levelId, const BumperMaterialSet& materialSet);
    void UnloadLevel();
    void ResetSaveData();
    void SaveAcquiredData();
    void SaveNumberData();
    void UpdateSlotCurrencyPrices();
    int GetPriceAccordingToCurrencyType(const SlotControllerBase& slot) const;
    int GetBoughtGoldSlotCount() const;
    int GetBoughtSoftCurrencySlotCount() const;

    int GetHighestItemLevelForOperation(MathOperationType operation) const; // -1 when none
    int GetLowestItemLevelForOperation(MathOperationType operation) const;  // 100 when none
    int EmptySlotCount() const;
    int EmptySlotCountWithAttachAttribute() const;
    bool HasEmptySlot(int& index) const;
    bool TryGetEmptySlotWithAttachAttribute(SlotControllerBase*& slot) const;
    SlotControllerBase* GetRandomEmptySlot() const;
    SlotControllerBase* GetSlotControllerAtIndex(int index) const;

    // Subclass answers.
    virtual PlayerWallet* GetPlayerWallet() = 0;
    virtual std::vector<int> SoftCurrencyPurchaseAmounts() const = 0;
    virtual std::vector<int> GoldCurrencyPurchaseAmounts() const = 0;
    virtual std::vector<int> PurchaseTypes() const = 0;
    virtual bool CanOverridePurchaseTypeByLevel() const = 0;
    virtual void OnPrepareDataManager(std::string& dataKey, std::string& acquiredKey) = 0;
    virtual void OnInitialize() = 0;

    // Handlers of the sockets' events.
    void Slot_OnSaveBumperData(BumperController* bumper);
    void Slot_OnDestroyBumperData(BumperController* bumper);
    void Slot_OnSlotStateChanged(SlotControllerBase* slot, SlotState state);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    float SoftMultiplier() const;
    float GoldMultiplier() const;
    void Unsubscribe();

    int _levelId = -1;
};
