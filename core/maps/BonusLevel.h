#pragma once
// BonusLevel: the bonus map (the side stage where the player draws a path). Built from its
// data's template: background, walls, start and finish marks. Its rules live in the bonus
// stage; the map hands them its bumper material copies (MaterialsReady).
#include <array>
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

protected:
    void OnInitialize(float animatorSpeed) override;
    void OnUnload() override {}
    void OnSetMaterial() override;

private:
    Platform::SceneObject* _wallMesh = nullptr;
};
