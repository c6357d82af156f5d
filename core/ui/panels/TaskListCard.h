#pragma once
// TaskListCard: the parts the task popups (next-map tasks, mine event) are built of: a dimmed
// full-screen backdrop under a centred card, the card's close button and its column of task
// rows, the card's height following the number of rows, the hidden start, and the tap
// feedback of the popups' buttons.
#include <string_view>

namespace Platform {
class CanvasGroup;
class RectTransform;
class VerticalLayoutGroup;
} // namespace Platform

class GenericButton;

class TaskListCard {
public:
    struct Layout {
        float width = 0.f;
        // From the card's top to the first row, and from the last row to the card's bottom.
        float rowsTop = 0.f;
        float rowsBottom = 0.f;
        // More rows than fit in this height shrink.
        float maxHeight = 0.f;
    };

    // Under root: the backdrop (it takes the taps) and the card ("Card", rowsTop + rowsBottom
    // high, with its background); the card.
    static Platform::RectTransform& MakeCard(Platform::RectTransform& root, const Layout& layout);
    // The "X" button of the given size in the card's top right corner.
    static GenericButton* MakeCloseButton(Platform::RectTransform& card, float size);
    // The rows' column ("Items"), from rowsTop down, each row stretched to the column's width.
    static Platform::VerticalLayoutGroup* MakeRows(Platform::RectTransform& card, const Layout& layout);
    // The card and column heights for the rows of rowHeight (and spacing between them).
    static void FitToRows(Platform::RectTransform* card, Platform::VerticalLayoutGroup* column, int rows,
                          float rowHeight, const Layout& layout);
    // Transparent, not interactable and passing taps through, as a popup starts.
    static void StartHidden(Platform::CanvasGroup& group);
    // The analytics tap for origin and, with feedback, the medium haptic and the button sound.
    static void ReportTap(std::string_view origin, bool feedback = true);
};
