/*
 * Builds the small pieces that shop entries have in common, as children of a rectangle the caller
 * supplies. MakeBuyButton hands back pointers to its parts so the caller can set the price and
 * switch the cover and ring; MakeOwnedLine returns nothing, as its text is fixed. No state is kept
 * between calls.
 */
#include "economy/shoppanel/ShopEntryLook.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace ShopEntryLook {

// Creation order is the stacking order: price first, then the cover over it, then the ring over
// the cover.
BuyButton MakeBuyButton(RectTransform& parent, const Vector2& size) {
    BuyButton made;
    made.Button = UiTheme::MakeButton(parent, "BuyButton", "", UiTheme::ButtonPrimary);
    RectTransform& face = RectTransform::Of(made.Button->Object());
    UiTheme::AnchorCenter(face, size);
    RectTransform& label = UiTheme::MakeRect(face, "PriceLabel");
    UiTheme::Stretch(label, 14.f);
    // The asterisks are a placeholder that stays until the caller writes a price through the
    // returned Price pointer.
    made.Price = UiTheme::MakeLineLabel(label, "PriceText", "***", UiTheme::FontButton, UiTheme::TextDark);
    made.Deactive = UiTheme::MakePanel(face, "Deactive", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    made.Deactive->RaycastTarget = false;
    made.Deactive->Object().SetActive(false);
    made.Pending = UiTheme::MakeImage(face, "Pending", Sprites::Ring(128, 22.f), UiTheme::TextLight);
    UiTheme::AnchorAt(made.Pending->GetRectTransform(), {1.f, 0.5f}, {44.f, 44.f}, {-14.f, 0.f});
    made.Pending->Object().SetActive(false);
    return made;
}

void MakeOwnedLine(RectTransform& parent) {
    // The background is made before the label so that the text lies on top of it.
    UiTheme::MakePanel(parent, "Background", UiTheme::PanelDark, UiTheme::RadiusPill)->RaycastTarget = false;
    RectTransform& label = UiTheme::MakeRect(parent, "Label");
    UiTheme::Stretch(label, 10.f);
    UiTheme::MakeLineLabel(label, "Text", "OWNED", UiTheme::FontButton, UiTheme::Money);
}

} // namespace ShopEntryLook
