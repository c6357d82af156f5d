/*
 * Extends the base button through its two hooks, one for the state visuals and one for the clock
 * that drives the press scale.
 */
#include "core/ui/kit/GenericExtendedButton.h"

#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

using namespace Platform;

void GenericExtendedButton::OnCreate() {
    GenericButton::OnCreate();
    if (Image* image = DeactiveImage.Get()) image->Object().SetActive(false);
}

void GenericExtendedButton::RunStateTransition(SelectionState state, bool instant) {
    // Calls Selectable directly: GenericButton::DoStateTransition is what calls this hook, so
    // going through it would recurse without end.
    Selectable::DoStateTransition(state, instant);
    if (Image* image = DeactiveImage.Get()) image->Object().SetActive(state == SelectionState::Disabled);
}

float GenericExtendedButton::FrameDelta() const { return Time::Delta(); }

void GenericExtendedButton::OnCloned(const CloneContext& context) {
    GenericButton::OnCloned(context);
    context.Remap(DeactiveImage);
}
