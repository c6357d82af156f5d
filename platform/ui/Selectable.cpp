/*
 * Combines the pointer flags, the own interactable flag and the canvas groups into one state and
 * shows it on a graphic. Pointer events and enabling go through EvaluateAndTransition; the
 * UpdateSelectionState overload that is handed the groups' answer takes the same steps without
 * looking it up. Both skip a state that is already shown, which _state and _stateShown track
 * together. DoStateTransition then passes it to the callback or to the default transition.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Platform {
namespace {

// Built on first use, so it does not depend on the order in which statics are initialised. It
// holds plain pointers and owns nothing, so instances must take themselves out.
std::vector<Selectable*>& EnabledSelectables() {
    static std::vector<Selectable*> enabled;
    return enabled;
}

} // namespace

const std::vector<Selectable*>& Selectable::AllEnabled() { return EnabledSelectables(); }

// Covers an instance destroyed while still listed, which would leave a dangling pointer; when
// OnDisable has already removed it, this finds nothing.
Selectable::~Selectable() { std::erase(EnabledSelectables(), this); }

void Selectable::OnCreate() {
    if (!TargetGraphic) TargetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    std::vector<Selectable*>& enabled = EnabledSelectables();
    if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.push_back(this);
    // Makes the evaluation below show the state even if it equals the stored one.
    _stateShown = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    std::erase(EnabledSelectables(), this);
    // Cleared so that an object disabled under a finger does not come back pressed or highlighted.
    _pointerDown = false;
    _pointerInside = false;
    _state = SelectionState::Normal;
    _stateShown = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::OnCloned(const CloneContext& context) { context.Remap(TargetGraphic); }

void Selectable::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    // While inactive only the flag is stored; OnEnable evaluates it later.
    if (IsActiveAndEnabled()) EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::EffectiveState(Object()).Interactable; }

SelectionState Selectable::EvaluateState() const {
    return EvaluateState(CanvasGroup::EffectiveState(Object()).Interactable);
}

// The order of the tests is the priority. Pressed implies the pointer is inside, so it has to come
// before Highlighted. Sliding off while holding gives Normal, and sliding back gives Pressed
// again.
SelectionState Selectable::EvaluateState(bool groupsAllowInteraction) const {
    if (!_interactable || !groupsAllowInteraction) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (IsHighlighted()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    const SelectionState s = EvaluateState();
    if (_stateShown && s == _state) return;
    // Stored before the transition runs, so a callback that reads CurrentSelectionState sees the
    // new state.
    _state = s;
    _stateShown = true;
    DoStateTransition(s, instant);
}

void Selectable::UpdateSelectionState() { EvaluateAndTransition(false); }

void Selectable::UpdateSelectionState(bool groupsAllowInteraction) {
    const SelectionState s = EvaluateState(groupsAllowInteraction);
    if (_stateShown && s == _state) return;
    _state = s;
    _stateShown = true;
    DoStateTransition(s, false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // The callback replaces the default look entirely; it may call ApplyDefaultTransition itself
    // to keep it, which does not lead back here.
    if (StateTransition) {
        StateTransition(state, instant);
        return;
    }
    ApplyDefaultTransition(state, instant);
}

Image* Selectable::TargetImage() const { return dynamic_cast<Image*>(TargetGraphic.Get()); }

void Selectable::ApplyDefaultTransition(SelectionState state, bool instant) {
    // Looked up again because the graphic may have been added after OnCreate.
    if (!TargetGraphic) TargetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    switch (Transition) {
    case SelectionTransition::None: return;
    case SelectionTransition::ColorTint: {
        Graphic* g = TargetGraphic.Get();
        if (g == nullptr) return;
        Color c = Colors.NormalColor;
        if (state == SelectionState::Highlighted) c = Colors.HighlightedColor;
        if (state == SelectionState::Pressed) c = Colors.PressedColor;
        if (state == SelectionState::Disabled) c = Colors.DisabledColor;
        g->CrossFadeColor(c * Colors.ColorMultiplier, instant ? 0.f : Colors.FadeDuration, true);
        return;
    }
    case SelectionTransition::SpriteSwap: {
        Image* image = TargetImage();
        if (image == nullptr) return;
        // Kept once, before the first swap overwrites it; read again later, it could be the
        // pressed sprite.
        if (!_baseSpriteKept) {
            _baseSprite = image->GetSprite();
            _baseSpriteKept = true;
        }
        // A state without a valid sprite of its own falls back to the base sprite.
        // SpriteStates.Selected plays no part here.
        const Sprite* s = &_baseSprite;
        if (state == SelectionState::Highlighted && SpriteStates.Highlighted.IsValid()) s = &SpriteStates.Highlighted;
        if (state == SelectionState::Pressed && SpriteStates.Pressed.IsValid()) s = &SpriteStates.Pressed;
        if (state == SelectionState::Disabled && SpriteStates.Disabled.IsValid()) s = &SpriteStates.Disabled;
        image->SetSprite(*s);
        return;
    }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransition(false);
}

} // namespace Platform
