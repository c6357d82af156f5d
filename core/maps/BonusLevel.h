#pragma once
// BonusLevel: the bonus map (the side stage where the player draws a path). Built from its
// data's template: background, walls, start and finish marks, and the bonus stage (the
// player's number, the objects and their rules) through StageBuilder; the map hands the
// stage's rules its bumper material copies (MaterialsReady).
#include <array>
#include <functional>
#include <memory>

#include "core/maps/LevelBase.h"
#include "platform/events/Event.h"

class BonusLevel : public LevelBase {
public:
    int MainPlayerStartNumber = 1;
    bool GiftBoxActiveOnLevel = false;
    Platform::Vector2 StartPoint, FinishPoint;

    Platform::SceneObject* WallMesh() const { return _wallMesh; }

    // Raised from OnSetMaterial with the addition, multiplication and base copies; the bonus
    // stage's rules initialise from it (the map does not own them).
    Platform::Event<BonusLevel&> MaterialsReady;

    // Builds the bonus stage (the player's number, the drawer, the map's objects and the rules)
    // under the map's root while the map is built, before its materials are ready; set once by
    // the game (the bonus stage's builder). None: the map stays walls and marks only.
    static std::function<void(BonusLevel&)> StageBuilder;

protected:
    void OnInitialize(float animatorSpeed) override;
    void OnUnload() override {}
    void OnSetMaterial() override;

private:
    Platform::SceneObject* _wallMesh = nullptr;
};
