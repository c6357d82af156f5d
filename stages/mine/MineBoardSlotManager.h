#pragma once
// MineBoardSlotManager: the cells of the mine's board. Its pieces are MineDraggableNumber (the
// mine's numbers and labels), stored under "MineBoardSlotSaveData" in the board's saved list
// format; an empty text gives the board's default, so a first mine board holds two addition
// pieces of level 0. The mine board keeps its pieces across maps (a map's unload leaves it as
// it is).
#include <string>

#include "playfield/board/BoardSlotManagerBase.h"
#include "platform/math/Vector2.h"

namespace Platform {
class RectTransform;
class SceneObject;
} // namespace Platform

class MineBoardSlotManager : public BoardSlotManagerBase {
public:
    PLATFORM_CLONEABLE(MineBoardSlotManager)

    static constexpr const char* DataKey = "MineBoardSlotSaveData";
    static constexpr int DefaultRows = 2;
    static constexpr int DefaultColumns = 5;

    // PieceTemplate nullptr: a MineDraggableNumber template is made.
    struct Look : GridLook {
        Look() : GridLook{DefaultRows, DefaultColumns, {170.f, 170.f}} {}
    };

    // The cells under parent (a grid stretched over it, row order, left to right and top to
    // bottom), listed in boardSlotControllers. Not initialised.
    static MineBoardSlotManager* Create(Platform::RectTransform& parent, const Look& look);
    static MineBoardSlotManager* Create(Platform::RectTransform& parent) { return Create(parent, Look{}); }

    // Key "MineBoardSlotSaveData", default text empty.
    void OnPrepareDataManager(std::string& dataKey, std::string& defaultText) override;
    void OnInitialize() override {}
    void OnUnloadLevel() override {}
};
