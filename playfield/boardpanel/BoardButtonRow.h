#pragma once
// BoardButtonRow: the strip along a merge board panel's bottom that holds its two add-number
// buttons side by side ("AddNumberArea" on the left, "RandomNumberArea" on the right).
namespace Platform {
class RectTransform;
}

struct BoardButtonRow {
    Platform::RectTransform& addNumberArea;
    Platform::RectTransform& randomNumberArea;

    // The row "Buttons" over root's lower rowShare (a half gap below the board above it), split
    // in two halves with gap between them.
    static BoardButtonRow Create(Platform::RectTransform& root, float rowShare, float gap);
};
