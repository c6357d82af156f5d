#pragma once
// Selectable: the base of buttons and toggles: the interactable flag (also off when a
// canvas group above says so), the selection state from the pointer (pressed, hovered)
// and the transition that shows it on the target graphic (by default the object's own
// graphic): a colour tint (ColorBlock, faded over unscaled time, multiplying the graphic's
// colour), a sprite swap (SpriteState, on an Image) or nothing. The transition can be
// replaced: set StateTransition (called with the state and whether to change at once), or
// override DoStateTransition in a derived class; ApplyDefaultTransition runs the toolkit's
// own. The state is re-evaluated on pointer events and each frame before drawing (so a
// canvas group turning interactable off shows at once).
#include <functional>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/SelectionState.h"
#include "platform/ui/SpriteState.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class Graphic;
class Image;

class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Ref<Graphic> TargetGraphic;
    SelectionTransition Transition = SelectionTransition::ColorTint;
    ColorBlock Colors;
    SpriteState SpriteStates;
    std::function<void(SelectionState state, bool instant)> StateTransition;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // The own flag and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pointerDown && _pointerInside; }
    bool IsHighlighted() const { return _pointerInside; }
    SelectionState CurrentSelectionState() const { return _state; }

    // Shows a state: StateTransition when set, else ApplyDefaultTransition.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void ApplyDefaultTransition(SelectionState state, bool instant);
    // Re-evaluates the state and shows it when it changed. The renderer calls it each frame
    // with what the canvas groups above allow (it has them at hand).
    void UpdateSelectionState();
    void UpdateSelectionState(bool groupsAllowInteraction);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    // The selectables enabled now, in the order they were enabled (the renderer's state pass
    // when nothing is drawn).
    static const std::vector<Selectable*>& AllEnabled();
    ~Selectable() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneContext& context) override;

protected:
    SelectionState EvaluateState() const;
    SelectionState EvaluateState(bool groupsAllowInteraction) const;
    void EvaluateAndTransition(bool instant);
    Image* TargetImage() const;

private:
    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
    SelectionState _state = SelectionState::Normal;
    bool _stateShown = false;
    Sprite _baseSprite;  // the image's own sprite while swapping
    bool _baseSpriteKept = false;
};

} // namespace Platform
