#pragma once
// FullScreenPanelLayout: what the full-screen panels of the gameplay screen (the vault, the shop)
// share in their build: the root over the whole safe area, the header with the title and the
// close button, the vertical scroll list, the hidden start of them and of their popups, and where
// the installers put them and their HUD buttons.
#include "platform/math/Vector2.h"

class GameplayPanel;
class GenericButton;
namespace Platform {
class CanvasGroup;
class RectTransform;
class SceneObject;
class ScrollRect;
} // namespace Platform

class FullScreenPanelLayout {
public:
    static constexpr float CloseSize = 100.f;
    static constexpr float TitleTop = 36.f;
    static constexpr float TitleHeight = 110.f;

    // The panel's root: stretched over the parent, with the canvas group that shows and hides it.
    static Platform::RectTransform& MakeRoot(Platform::RectTransform& parent, const char* name);
    // The opaque background, the title line and the close button at the top right (returned).
    static GenericButton* MakeHeader(Platform::RectTransform& root, const char* title);
    // The masked list area stretched over the root less the offsets.
    static Platform::RectTransform& MakeViewport(Platform::RectTransform& root, const Platform::Vector2& offsetMin,
                                                 const Platform::Vector2& offsetMax);
    // The list's content: as wide as the viewport, hanging from its top.
    static Platform::RectTransform& MakeScrollContent(Platform::RectTransform& viewport, const char* name);
    // The vertical, clamped scroll of the content in the viewport.
    static Platform::ScrollRect* AddVerticalScroll(Platform::RectTransform& viewport, Platform::RectTransform& content);
    // A freshly built panel starts hidden: transparent and taking no taps.
    static void StartHidden(Platform::CanvasGroup& group);

    // Where the full-screen panels of the screen live (the settings popup's parent: the safe
    // area), and the place just under the settings popup, over the shared HUD.
    static Platform::RectTransform& PanelParent(GameplayPanel& gameplay, int& siblingIndex);
    // Just under the trash can (and so under the dragged piece), or last when there is none.
    static void PutUnderTrashCan(GameplayPanel& gameplay, Platform::SceneObject& object);
};
