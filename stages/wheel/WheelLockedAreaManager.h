#pragma once
// WheelLockedAreaManager: the locked areas over the wheel grid. It makes one area per scene
// rectangle of cells (in area order), gives each its configured kind (money, rewarded, gold or
// open from the start), restores the opened ones from "AcquiredWheelLockedAreasSaveData",
// prices them from the configured tables (money prices take no per-map multiplier) and saves
// whenever an area opens. A progress reset puts every area back into its configured state.
#include <memory>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/sockets/SlotState.h"
#include "stages/wheel/WheelLockedAreaData.h"
#include "stages/wheel/WheelLockedAreaDataManager.h"

namespace Kaltro::Tallix::WheelSystem {

class WheelLockedArea;
class WheelSlotManager;

class WheelLockedAreaManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelLockedAreaManager)

    // Depth of the areas in front of the grid's cells (world units before the stage's scale).
    static constexpr float AreaOffsetZ = -0.3f;

    WheelLockedAreaManager() = default;
    WheelLockedAreaManager(const WheelLockedAreaManager& other);

    // --- Set in the scene (the stage's scene builder).
    Platform::Ref<WheelSlotManager> wheelSlotManager;
    // Template (outside the live scene) holding a WheelLockedArea.
    const Platform::SceneObject* wheelLockedAreaTemplate = nullptr;
    std::vector<WheelLockedAreaData> areaDatas;

    // --- State.
    bool IsInitialized = false;
    std::unique_ptr<WheelLockedAreaDataManager> DataManager;
    std::vector<WheelLockedArea*> WheelLockedAreas;

    // Once, after the grid: makes the areas, applies the configured and saved states, saves.
    void Initialize();
    // Every map load: re-prices the areas.
    void LevelLoaded();
    // Progress reset: clears the saved text and puts every area into its configured state
    // (nothing raised, nothing saved).
    void UnloadLevel();
    // The covered rectangle in world units (x, y lower-left; the zero rectangle for a bad index).
    Platform::Rect CalculateAreaRect(int areaIndex) const;
    // An area from the template under the manager, centred on the rectangle; none without one.
    WheelLockedArea* CreateWheelLockedArea(const Platform::Rect& rect);
    void InitializeLockedAreasByData();
    void SaveAcquiredData();
    void UpdateAreaCurrencyPrices();
    // The configured kind of area index: 1 money, 2 rewarded, 3 gold are Buyable; anything else,
    // or an index beyond the table, is open (Acquired).
    static void GetLockedAreaStateFromConfigValue(int index, SlotState& state, bool& isRewarded, bool& isGold);
    void WheelLockedArea_OnAreaStateChanged(WheelLockedArea* area, SlotState state);

    // The area at index; none outside the list.
    WheelLockedArea* GetArea(int index) const;
    // Whether grid cell (x, y) lies under an area that is not open.
    bool IsCellLocked(int x, int y) const;

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;
};

} // namespace Kaltro::Tallix::WheelSystem
