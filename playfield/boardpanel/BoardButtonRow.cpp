/*
 * Lays out a strip over the lower share of a panel and halves it, taking half a gap from each
 * facing edge.
 */
#include "playfield/boardpanel/BoardButtonRow.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/ui/RectTransform.h"

BoardButtonRow BoardButtonRow::Create(Platform::RectTransform& root, float rowShare, float gap) {
    Platform::RectTransform& row = UiTheme::MakeRect(root, "Buttons");
    row.SetAnchors({0.f, 0.f}, {1.f, rowShare});
    row.SetOffsetMin({0.f, 0.f});
    row.SetOffsetMax({0.f, -gap * 0.5f});

    Platform::RectTransform& left = UiTheme::MakeRect(row, "AddNumberArea");
    left.SetAnchors({0.f, 0.f}, {0.5f, 1.f});
    left.SetOffsetMin({0.f, 0.f});
    // With a gap of 16 this half ends 8 before the middle and the other begins 8 after it.
    left.SetOffsetMax({-gap * 0.5f, 0.f});

    Platform::RectTransform& right = UiTheme::MakeRect(row, "RandomNumberArea");
    right.SetAnchors({0.5f, 0.f}, {1.f, 1.f});
    right.SetOffsetMin({gap * 0.5f, 0.f});
    right.SetOffsetMax({0.f, 0.f});
    return {left, right};
}
