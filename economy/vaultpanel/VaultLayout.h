#pragma once
// VaultLayout: placing the vault's buttons. A button is placed like UiTheme::AnchorAt (its
// corner or edge at a point of the parent) but turns about its centre, so its press shrinks it
// in place and a tap at its position lands on it.
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

class VaultLayout {
public:
    // The rectangle of the size whose anchor-side corner or edge is at anchor + position (as
    // UiTheme::AnchorAt places it), with its pivot at its centre.
    static void PlaceButton(Platform::RectTransform& rect, const Platform::Vector2& anchor, const Platform::Vector2& size,
                            const Platform::Vector2& position = {}) {
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(
            {position.x + (0.5f - anchor.x) * size.x, position.y + (0.5f - anchor.y) * size.y});
    }
};
