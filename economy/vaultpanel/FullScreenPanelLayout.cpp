/*
 * Builds the common skeleton of a full-screen panel from static helpers that keep no state. A
 * panel calls them from the outside in: root, header, viewport, content, then the scroll that ties
 * the last two together. The remaining helpers work on an existing screen and choose a parent or a
 * sibling position, which decides what is drawn over what.
 */
#include "economy/vaultpanel/FullScreenPanelLayout.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/SettingsPopup.h"
#include "economy/vaultpanel/VaultLayout.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "playfield/board/UITrashCan.h"

using namespace Platform;

RectTransform& FullScreenPanelLayout::MakeRoot(RectTransform& parent, const char* name) {
    RectTransform& root = UiTheme::MakeRect(parent, name);
    UiTheme::Stretch(root);
    root.Object().AddComponent<Platform::CanvasGroup>();
    return root;
}

GenericButton* FullScreenPanelLayout::MakeHeader(RectTransform& root, const char* titleText) {
    // The background takes raycasts so that taps on empty parts of the panel do not reach the
    // screen beneath it.
    UiTheme::MakePanel(root, "Background", UiTheme::Background, 0.f)->RaycastTarget = true;
    RectTransform& title = UiTheme::MakeRect(root, "Title");
    // The last argument counts the button's width and a margin on either side of it, to keep the
    // title clear of the close button.
    UiTheme::AnchorTop(title, TitleHeight, TitleTop, CloseSize + 2.f * UiTheme::Margin);
    UiTheme::MakeLineLabel(title, "TitleText", titleText, UiTheme::FontTitle, UiTheme::Gold);
    GenericButton* close = UiTheme::MakeButton(root, "CloseButton", "X", UiTheme::ButtonDanger, UiTheme::FontButton);
    VaultLayout::PlaceButton(RectTransform::Of(close->Object()), {1.f, 1.f}, {CloseSize, CloseSize},
                             {-UiTheme::Margin, -TitleTop});
    return close;
}

// The offsets are measured from the lower left and upper right corners, so a positive offsetMin
// and a negative offsetMax shrink the area: {20, 40} and {-20, -160} leave 20 at the sides, 40
// below and 160 above.
RectTransform& FullScreenPanelLayout::MakeViewport(RectTransform& root, const Vector2& offsetMin,
                                                   const Vector2& offsetMax) {
    RectTransform& viewport = UiTheme::MakeRect(root, "Viewport");
    viewport.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    viewport.SetOffsetMin(offsetMin);
    viewport.SetOffsetMax(offsetMax);
    viewport.Object().AddComponent<RectMask>();
    return viewport;
}

RectTransform& FullScreenPanelLayout::MakeScrollContent(RectTransform& viewport, const char* name) {
    RectTransform& content = UiTheme::MakeRect(viewport, name);
    content.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    // With the pivot on the top edge, added height extends downwards. The zero offsets leave the
    // content without height until its rows give it some.
    content.SetPivot({0.5f, 1.f});
    content.SetOffsetMin({0.f, 0.f});
    content.SetOffsetMax({0.f, 0.f});
    return content;
}

ScrollRect* FullScreenPanelLayout::AddVerticalScroll(RectTransform& viewport, RectTransform& content) {
    auto* scroll = viewport.Object().AddComponent<ScrollRect>();
    scroll->Content = Ref<RectTransform>(&content);
    scroll->Viewport = Ref<RectTransform>(&viewport);
    scroll->Horizontal = false;
    scroll->Vertical = true;
    scroll->Movement = ScrollRect::MovementType::Clamped;
    return scroll;
}

// Alpha alone would leave an invisible panel that still catches taps, so all three are cleared
// together.
void FullScreenPanelLayout::StartHidden(Platform::CanvasGroup& group) {
    group.Alpha = 0.f;
    group.Interactable = false;
    group.BlocksRaycasts = false;
}

RectTransform& FullScreenPanelLayout::PanelParent(GameplayPanel& gameplay, int& siblingIndex) {
    // Stays -1 when there is no settings popup with a parent; the caller then leaves the panel
    // where it was added.
    siblingIndex = -1;
    if (SettingsPopup* settings = gameplay.settingsPopup.Get())
        if (SceneObject* parent = settings->Object().Parent()) {
            // Taking the popup's own index pushes the popup up by one: with settings at 4, the new
            // panel gets 4 and settings moves to 5.
            siblingIndex = settings->GetTransform().SiblingIndex();
            return RectTransform::Of(*parent);
        }
    SceneObject* holder = gameplay.Object().Parent();
    SceneObject* safeArea = holder != nullptr ? holder->Parent() : nullptr;
    if (safeArea != nullptr) return RectTransform::Of(*safeArea);
    return RectTransform::Of(gameplay.Object());
}

// Sibling indices compare only under one parent, hence the check that the trash can is a direct
// child of the gameplay panel. The object is expected to be a child of it too.
void FullScreenPanelLayout::PutUnderTrashCan(GameplayPanel& gameplay, SceneObject& object) {
    UITrashCan* trash = gameplay.uiTrashCan.Get();
    if (trash == nullptr || trash->Object().Parent() != &gameplay.Object()) return;
    object.GetTransform().SetSiblingIndex(trash->GetTransform().SiblingIndex());
}
