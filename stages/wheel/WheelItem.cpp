/*
 * Keeps a wheel's number, label and body material in step with its level and turns it frame by
 * frame. Initialize and SetLevel both store the level, derive Number from it and then call
 * LevelChanged, which subclasses can override. OnFrame turns the wheel only once it is initialised
 * and active, using the speed and multiplier that others write into its public fields.
 */
#include "stages/wheel/WheelItem.h"

#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/wheel/WheelSystemManager.h"

using namespace Platform;

namespace {

// Turn speeds smaller than this are taken as standing still.
constexpr float StillTurnSpeed = 8.f * std::numeric_limits<float>::denorm_min();
const Vector3 BackAxis(0.f, 0.f, -1.f);

} // namespace

int WheelItem::LevelListIndex(int level, size_t count, const char* listName) {
    if (count == 0) {
        Log::Error(std::string("Wheel: the ") + listName + " list is empty; the default is used");
        return -1;
    }
    // Makes the level zero-based before wrapping. With 12 entries, level 12 gives 11, level 13
    // gives 0 and level 14 gives 1; level 0 or -5 gives 0.
    const long long fromOne = level < 1 ? 0 : static_cast<long long>(level) - 1;
    return static_cast<int>(fromOne % static_cast<long long>(count));
}

void WheelItem::Initialize(const std::vector<std::shared_ptr<Material>>& materials, int level) {
    // Materials and Number have to be in place before LevelChanged, which reads both.
    _wheelLevelMaterials = materials;
    Level = level;
    Number = Kaltro::Tallix::WheelSystem::WheelSystemManager::GetWheelNumberFromLevel(level);
    LevelChanged();
    IsInitialized = true;
}

void WheelItem::SetLevel(int level) {
    Level = level;
    Number = Kaltro::Tallix::WheelSystem::WheelSystemManager::GetWheelNumberFromLevel(level);
    LevelChanged();
}

void WheelItem::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
}

void WheelItem::PlayRevealScaleTweener() {
    // Stops a reveal still running, so that two tweens never write the scale at once.
    _revealScaleTweener.Kill();
    Transform& t = GetTransform();
    t.SetLocalScale(Vector3(startingScale, startingScale, startingScale));
    _revealScaleTweener = Tweens::Scale(t, 1.f, duration).SetEase(ease).SetLink(&Object());
}

bool WheelItem::IsRevealPlaying() const { return _revealScaleTweener.IsActive(); }

void WheelItem::LevelChanged() {
    ChangeMaterialAccordingToLevel(Level);
    InfoText = std::to_string(Number);
    if (TextLabel3D* label = levelText.Get()) label->SetText(InfoText);
}

void WheelItem::ChangeMaterialAccordingToLevel(int level) {
    const int index = LevelListIndex(level, _wheelLevelMaterials.size(), "wheel level materials");
    // With an empty list the renderer keeps the material it already has.
    if (index < 0) return;
    if (MeshRenderer* renderer = visualRenderer.Get())
        renderer->SetSharedMaterial(_wheelLevelMaterials[static_cast<size_t>(index)]);
}

void WheelItem::DestroyWheel() { Object().Destroy(); }

void WheelItem::OnFrame() {
    if (!IsInitialized || !IsActive) return;
    if (std::fabs(TurnSpeed) < StillTurnSpeed) return;
    // At speed 50, multiplier 1 and a frame of 0.02 seconds this is 50 * 3 * 1 * 0.02 = 3 degrees.
    const float degrees = TurnSpeed * DegreesPerTurnSpeed * TurnSpeedMultiplier * Time::Delta();
    if (degrees == 0.f) return;
    Transform& t = GetTransform();
    // Normalising each time stops rounding errors from building up over many small turns and
    // distorting the rotation.
    t.SetLocalRotation((t.LocalRotation() * Quaternion::AngleAxis(degrees, BackAxis)).Normalized());
}

void WheelItem::OnDestroy() { _revealScaleTweener.Kill(); }

void WheelItem::OnCloned(const CloneContext& context) {
    context.Remap(visualRenderer);
    context.Remap(levelText);
    // A copy has no reveal of its own running.
    _revealScaleTweener = TweenHandle();
}
