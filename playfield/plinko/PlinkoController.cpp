/*
 * Turns a row description into a line of slots with sticks between them. AddTo only fills in the
 * data; Initialize then removes what was built before, computes one layout and builds both slots
 * and sticks from it, so the sticks stand exactly on the slot borders. Colouring comes last
 * because it works on the finished slots. Positions are local to the row object, with x = 0 at the
 * middle of the row.
 */
#include "playfield/plinko/PlinkoController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/constants/TagsAndLayers.h"
#include "core/maps/MapSceneBuilder.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

// Equal as multipliers: within float tolerance of the larger one.
bool SameMultiplier(float a, float b) {
    // The tolerance grows with the values but never drops below 0.00001: for multipliers around
    // 100 it is 0.001, for 0.2 and 0.3 it stays 0.00001.
    const float scale = std::max({1.f, std::abs(a), std::abs(b)});
    return std::abs(a - b) <= 1.0e-5f * scale;
}

float UsableRatio(float ratio) { return std::isfinite(ratio) && ratio > 0.f ? ratio : 1.f; }

} // namespace

// Without this a cloned row would recolour, relabel and destroy the pieces of the row it was
// copied from.
void PlinkoController::OnCloned(const CloneContext& context) {
    for (auto& slot : PlinkoSlots) context.Remap(slot);
    for (auto& stick : Sticks) context.Remap(stick);
}

// Reuses a controller already on the row root, so calling it twice does not add a second one.
// Pieces built earlier stay until Initialize.
PlinkoController* PlinkoController::AddTo(SceneObject& rowRoot, const PlinkoRowPoint& row,
                                          const SceneObject* slotTemplate) {
    auto* controller = rowRoot.GetComponent<PlinkoController>();
    if (controller == nullptr) controller = rowRoot.AddComponent<PlinkoController>();
    controller->plinkoSlotTemplate = slotTemplate;
    controller->currentAligment = row.Alignment == PlinkoAlignment::Top ? Aligment::Top : Aligment::Bottom;
    controller->totalWidth = row.Width;
    controller->slotHeight = row.StickHeight;
    controller->slotDatas.clear();
    for (int i = 0; i < row.Slots; ++i) {
        PlinkoSlotData data;
        const size_t at = static_cast<size_t>(i);
        // Multiplier and ratio lists may be shorter than the slot count; the slots beyond their
        // end keep the default of 1.
        if (at < row.Multipliers.size()) data.multiplier = row.Multipliers[at];
        if (at < row.Ratios.size()) data.ratio = row.Ratios[at];
        controller->slotDatas.push_back(data);
    }
    return controller;
}

// Walks the row from its left edge, adding up the widths used so far. Width 10 with ratios 1, 2, 1
// gives a sum of 4, widths 2.5, 5, 2.5 and centres at -3.75, 0 and 3.75.
std::vector<PlinkoController::PlinkoSlotTransformData> PlinkoController::CalculateSlotTransformData() const {
    std::vector<PlinkoSlotTransformData> layout;
    layout.reserve(slotDatas.size());
    float sum = 0.f;
    for (const PlinkoSlotData& data : slotDatas) sum += UsableRatio(data.ratio);
    // The sum can still overflow to infinity with huge ratios; such a row is treated like one
    // without a width.
    const bool wide = std::isfinite(totalWidth) && totalWidth > 0.f && std::isfinite(sum) && sum > 0.f;
    float used = 0.f;
    for (const PlinkoSlotData& data : slotDatas) {
        PlinkoSlotTransformData t;
        const float width = wide ? UsableRatio(data.ratio) / sum * totalWidth : 0.f;
        // The centre as a share of the row, clamped so that rounding in the running sum cannot
        // push it past the edge.
        const float along = wide ? std::clamp((used + width * 0.5f) / totalWidth, 0.f, 1.f) : 0.5f;
        t.slotPivot = Vector3::Right() * ((along - 0.5f) * (wide ? totalWidth : 0.f));
        t.slotSize = {width, slotHeight, PlinkoSlot::TriggerDepth};
        used += width;
        layout.push_back(t);
    }
    return layout;
}

void PlinkoController::Initialize(const std::vector<Color>& slotColors, const std::shared_ptr<Material>& stickMaterial) {
    // A copy of the material, so changing this row's sticks does not change other users of the one
    // passed in.
    _stickMaterial = stickMaterial ? std::make_shared<Material>(*stickMaterial)
                                   : Material::Create(ShaderKind::Lit, Color::White(), "PlinkoStick");
    ClearBuiltPieces();
    const std::vector<PlinkoSlotTransformData> layout = CalculateSlotTransformData();
    GeneratePlinkoSlots(layout);
    GenerateSticks(layout);
    SetSlotColors(slotColors);
    IsInitialized = true;
}

void PlinkoController::ClearBuiltPieces() {
    // The references have to be followed before the lists are cleared; pieces that are already
    // gone are skipped.
    for (const auto& slot : PlinkoSlots)
        if (PlinkoSlot* s = slot.Get()) s->Object().Destroy();
    for (const auto& stick : Sticks)
        if (SceneObject* s = stick.Get()) s->Destroy();
    PlinkoSlots.clear();
    Sticks.clear();
}

// Slots that cannot be created are left out, so a position in PlinkoSlots may differ from the one
// in slotDatas. The object's name keeps the data index.
void PlinkoController::GeneratePlinkoSlots(const std::vector<PlinkoSlotTransformData>& layout) {
    if (slotDatas.empty()) return;
    const SceneObject* slotTemplate = plinkoSlotTemplate != nullptr ? plinkoSlotTemplate : PlinkoSlot::BuiltInTemplate();
    const int layer = TagsAndLayers::PlinkoLayerIndex();
    const int spriteIndex = currentAligment == Aligment::Top ? 1 : 0;
    for (size_t i = 0; i < slotDatas.size() && i < layout.size(); ++i) {
        SceneObject* object = Scene::Instantiate(*slotTemplate, &Object());
        if (object == nullptr) continue;
        object->SetName("Slot_" + std::to_string(i));
        // A negative index means there is no such layer; the slot then keeps the layer of its
        // template.
        if (layer >= 0) object->SetLayerRecursively(layer);
        object->GetTransform().SetLocalPosition(layout[i].slotPivot);
        PlinkoSlot* slot = object->GetComponent<PlinkoSlot>();
        if (slot == nullptr) {
            object->Destroy();
            continue;
        }
        slot->Initialize(slotDatas[i].multiplier, layout[i].slotSize, spriteIndex);
        PlinkoSlots.emplace_back(slot);
    }
}

// A stick is a solid piece of the map (a box with the roof that sheds balls off its top),
// standing on the row line at the border of two neighbouring slots.
void PlinkoController::GenerateSticks(const std::vector<PlinkoSlotTransformData>& layout) {
    // A single slot has no inner border and so gets no stick; n slots get n - 1.
    if (layout.size() < 2) return;
    for (size_t i = 0; i + 1 < layout.size(); ++i) {
        const Vector3& pivot = layout[i].slotPivot;
        // The right edge of slot i: with centres -3.75, 0, 3.75 and widths 2.5, 5, 2.5 the sticks
        // stand at -2.5 and 2.5. Half the height as y puts their feet on the row line.
        const float x = pivot.x + layout[i].slotSize.x * 0.5f;
        SceneObject* stick = MapSceneBuilder::Box(Object(), "Stick_" + std::to_string(i), {x, slotHeight * 0.5f},
                                                  {stickThickness, slotHeight}, stickThickness, 0.f, _stickMaterial,
                                                  true, false);
        // Sticks take the row's own layer, while the slots are put on the plinko layer.
        stick->SetLayerRecursively(Object().Layer());
        Sticks.emplace_back(stick);
    }
}

// Multipliers 5, 1, 5, 2 give the ranks 1, 2, 5, so the first colour goes to the 1, the second to
// the 2 and the third to both fives. Colours beyond the last rank go unused.
void PlinkoController::SetSlotColors(const std::vector<Color>& colors) {
    // The distinct multipliers from the smallest, at most one rank per slot.
    std::vector<float> ranks;
    ranks.reserve(slotDatas.size());
    for (const PlinkoSlotData& data : slotDatas) {
        // Duplicates are dropped here so that equal multipliers share one rank and do not use up a
        // colour each.
        if (std::any_of(ranks.begin(), ranks.end(), [&](float r) { return SameMultiplier(r, data.multiplier); })) continue;
        ranks.push_back(data.multiplier);
    }
    std::sort(ranks.begin(), ranks.end());
    for (size_t rank = 0; rank < ranks.size() && rank < colors.size(); ++rank)
        for (const auto& ref : PlinkoSlots)
            if (PlinkoSlot* slot = ref.Get(); slot != nullptr && SameMultiplier(slot->Multiplier, ranks[rank]))
                slot->SetColor(colors[rank]);
}

// Reaches only the slots that exist now; the factor is not stored in the controller.
void PlinkoController::SetTextMultiplier(float factor) {
    for (const auto& ref : PlinkoSlots)
        if (PlinkoSlot* slot = ref.Get()) slot->SetTextMultiplier(factor);
}
