/*
 * Keeps a fixed grid of stack slots, cells across and levels up, and fills it from the bottom.
 * Initialize must run first: it reads the configuration, derives the cell width and the levels
 * that fit, and sizes the list that the other methods index. StartMoneyStackDrop then turns a
 * world point into a cell, takes its lowest free level, clones the template, starts its fall and
 * records it.
 */
#include "playfield/grinder/MoneyStackManager.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "playfield/grinder/MoneyStackController.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

using Platform::Vector3;

namespace {

// The result is used as a divisor when scaling, so a width that is missing, non-finite or not
// above 0 counts as 1.
float TemplateWidth(const Platform::SceneObject* stackTemplate) {
    const MoneyStackController* controller =
        stackTemplate != nullptr ? stackTemplate->GetComponent<MoneyStackController>() : nullptr;
    const float width = controller != nullptr ? controller->ItemSize().x : 1.f;
    return std::isfinite(width) && width > 0.f ? width : 1.f;
}

// Without a controller the height is 0, which makes Initialize allow no stacks at all.
float TemplateItemHeight(const Platform::SceneObject* stackTemplate) {
    const MoneyStackController* controller =
        stackTemplate != nullptr ? stackTemplate->GetComponent<MoneyStackController>() : nullptr;
    return controller != nullptr ? controller->itemHeight : 0.f;
}

} // namespace

void MoneyStackManager::Initialize() {
    if (const GameConfigs* c = GameConfigs::Instance) {
        cellCount = c->MoneyStackCellCount;
        itemDropSpeed = c->MoneyStackItemDropSpeed;
        itemMinTiltAngle = c->MoneyStackItemMinTiltAngle;
        itemMaxTiltAngle = c->MoneyStackItemMaxTiltAngle;
        itemMinPanAngle = c->MoneyStackItemMinPanAngle;
        itemMaxPanAngle = c->MoneyStackItemMaxPanAngle;
        itemScaleRatio = c->MoneyStackItemScaleRatio;
    }
    if (cellCount < 0) {
        Platform::Log::Error("MoneyStackManager: cell count " + std::to_string(cellCount) + " below 0; no stacks");
        cellCount = 0;
    }
    CellWidth = cellCount > 0 ? totalWidth / static_cast<float>(cellCount) : 0.f;
    // Height of one stack once scaled to fit its cell. Width 10 over 5 cells gives cells of 2; a
    // template 1 wide and 0.3 high at ratio 1 becomes 0.6 high, so a drop distance of 10 holds
    // floor(16.67) = 16 levels.
    const float scaledHeight =
        TemplateItemHeight(moneyStackControllerTemplate) * (CellWidth / TemplateWidth(moneyStackControllerTemplate)) *
        itemScaleRatio;
    StackMaxCount = 0;
    if (std::isfinite(scaledHeight) && scaledHeight > 0.f)
        StackMaxCount = std::max(0, Platform::NumberConvert::SaturatingToInt32(
                                        std::floor(static_cast<double>(stackDropStartDistance / scaledHeight))));
    // Keep the grid within reason even for a tiny stack height.
    constexpr int MaxStacksPerCell = 4096;
    StackMaxCount = std::min(StackMaxCount, MaxStacksPerCell);
    _stackList.assign(static_cast<size_t>(cellCount) * static_cast<size_t>(StackMaxCount), {});
    IsInitialized = true;
}

// With width 10 and 5 cells, x = 1.5 gives floor(6.5 / 2) = 3, while x = -7 gives -1 and is
// clamped to 0. The clamp comes before the cast because converting an out-of-range double to int
// is undefined; a NaN goes to cell 0 for the same reason.
int MoneyStackManager::CellIndexForLocalX(float localX) const {
    if (cellCount <= 0 || !(CellWidth > 0.f)) return 0;
    const double cell = std::floor((static_cast<double>(localX) + totalWidth / 2.0) / CellWidth);
    if (std::isnan(cell)) return 0;
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(cellCount - 1)));
}

// Does no range check: cell must be below cellCount and height below StackMaxCount, neither
// negative.
bool MoneyStackManager::IsStackOccupied(int cell, int height) const {
    return static_cast<bool>(_stackList[static_cast<size_t>(cell) * static_cast<size_t>(StackMaxCount) +
                                        static_cast<size_t>(height)]);
}

int MoneyStackManager::StackCountInCell(int cell) const {
    if (cell < 0 || cell >= cellCount) return 0;
    int count = 0;
    for (int h = 0; h < StackMaxCount; ++h)
        if (IsStackOccupied(cell, h)) ++count;
    return count;
}

MoneyStackController* MoneyStackManager::StartMoneyStackDrop(const Vector3& point) {
    if (!IsInitialized || cellCount <= 0 || StackMaxCount <= 0) return nullptr;
    const Platform::Transform& t = GetTransform();
    const int cell = CellIndexForLocalX(t.InverseTransformPoint(point).x);
    int height = -1;
    for (int h = 0; h < StackMaxCount; ++h)
        if (!IsStackOccupied(cell, h)) {
            height = h;
            break;
        }
    if (height < 0) return nullptr; // the cell is full
    if (moneyStackControllerTemplate == nullptr) {
        Platform::Log::Error("MoneyStackManager: no banknote stack template");
        return nullptr;
    }
    Platform::SceneObject* object = Platform::Scene::Instantiate(*moneyStackControllerTemplate, &Object());
    MoneyStackController* stack = object != nullptr ? object->GetComponent<MoneyStackController>() : nullptr;
    if (stack == nullptr) {
        Platform::Log::Error("MoneyStackManager: the stack template has no MoneyStackController");
        // The unusable clone is destroyed, so a failed drop leaves no object behind and its slot
        // stays free.
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    const float pan = Platform::Random::Range(itemMinPanAngle, itemMaxPanAngle);
    const float tilt = Platform::Random::Range(itemMinTiltAngle, itemMaxTiltAngle);
    object->GetTransform().SetLocalRotation(Platform::Quaternion::AngleAxis(pan, Vector3::Up()) *
                                            Platform::Quaternion::AngleAxis(tilt, Vector3::Right()));
    const Vector3 finalScale = Vector3::One() * (itemScaleRatio * CellWidth / TemplateWidth(moneyStackControllerTemplate));

    // Middle of the cell: cell 3 of 5 over width 10 gives (3.5 / 5 - 0.5) x 10 = 2.
    const float centre = (std::clamp((static_cast<float>(cell) + 0.5f) / static_cast<float>(cellCount), 0.f, 1.f) - 0.5f) *
                         totalWidth;
    const Vector3 cellCentre(centre, 0.f, 0.f);
    const Vector3 start = t.TransformPoint(cellCentre + Vector3::Up() * stackDropStartDistance);
    // Rests on the levels below: level 2 with item height 0.3 and scale 2 lies 2 x 0.3 x 2 = 1.2
    // up.
    const Vector3 end =
        t.TransformPoint(cellCentre + Vector3::Up() * (static_cast<float>(height) * stack->itemHeight * finalScale.y));
    stack->StartMovement(start, end, finalScale, itemDropSpeed);
    // Claims the level, so the next drop into this cell lands one higher.
    _stackList[static_cast<size_t>(cell) * static_cast<size_t>(StackMaxCount) + static_cast<size_t>(height)] =
        Platform::Ref<MoneyStackController>(stack);
    return stack;
}

// Factors 0 and 1 are the row's ends, -5 and 5 for width 10; values outside are clamped to them.
Vector3 MoneyStackManager::GetLocalPoint(float factor) const {
    return Vector3((std::clamp(factor, 0.f, 1.f) - 0.5f) * totalWidth, 0.f, 0.f);
}

Vector3 MoneyStackManager::GetWorldPoint(float factor) const { return GetTransform().TransformPoint(GetLocalPoint(factor)); }

Vector3 MoneyStackManager::CalculateCellWorldPoint(int cell, float factor) const {
    if (cellCount <= 0) return GetTransform().TransformPoint(Vector3::Zero());
    // Factor 0.5 gives the same centre the drop uses; positions past the row are held at its ends.
    const float f = std::clamp((static_cast<float>(cell) + factor) / static_cast<float>(cellCount), 0.f, 1.f);
    return GetTransform().TransformPoint(Vector3((f - 0.5f) * totalWidth, 0.f, 0.f));
}
