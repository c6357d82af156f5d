#pragma once
// WheelItem: one wheel of the wheel stage: its level, the number that level is worth, a body
// material chosen by level, a turning motion set by its slot and sped up by taps, and a reveal
// scale tween. The plain wheel writes its number on a 3D text label; WheelNumboItem builds it
// from glyph meshes. Made by WheelSystemManager::CreateWheelItem; lives in one grid or board
// slot at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

class WheelItem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelItem)

    // Grid slots turn their wheels at +-TurnSpeedValue (0 when the wheel does not turn); one
    // unit is 3 degrees per second.
    static constexpr float DegreesPerTurnSpeed = 3.f;

    // Scene values.
    Platform::Ref<Platform::MeshRenderer> visualRenderer; // the body
    Platform::Ref<Platform::TextLabel3D> levelText;       // plain wheels: the number
    float startingScale = 0.2f;                           // the reveal starts at this scale
    float duration = 0.35f;                               // seconds of the reveal
    Platform::Ease ease = Platform::Ease::OutBack;

    bool IsInitialized = false;
    bool IsActive = false;   // turns only while active
    int Level = 0;           // from 1
    int Number = 0;          // WheelSystemManager::GetWheelNumberFromLevel(Level)
    std::string InfoText;    // plain wheels: Number as decimal text
    float TurnSpeed = 0.f;   // set by the grid slot: 50, -50 or 0
    float TurnSpeedMultiplier = 1.f; // the tap speed multiplier

    // Stores the materials and the level, sets Number, LevelChanged(), IsInitialized.
    virtual void Initialize(const std::vector<std::shared_ptr<Platform::Material>>& materials, int level);
    void SetLevel(int level);
    void SetActiveState(bool isActive);
    // Restarts the reveal: scale startingScale, tweened to 1 over duration with ease.
    void PlayRevealScaleTweener();
    bool IsRevealPlaying() const;
    // Plain wheel: material, InfoText and label follow the level.
    virtual void LevelChanged();
    // The body's shared material := the material list's entry for the level (cycling).
    void ChangeMaterialAccordingToLevel(int level);
    void DestroyWheel();

    // The index into a per-level list of count entries for a wheel level, cycling: levels
    // below 1 read as 1; -1 with an error line for an empty list (naming it).
    static int LevelListIndex(int level, size_t count, const char* listName);

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    std::vector<std::shared_ptr<Platform::Material>> _wheelLevelMaterials;
    Platform::TweenHandle _revealScaleTweener;
};
