#pragma once
// ContentSizeFitter: sizes its own rectangle to the minimum or preferred size its object's
// layout elements ask for (a layout group's content, a text's size), per axis, keeping
// the anchors; typical for the content of a scroll view.
#include "platform/ui/ILayoutSelfController.h"
#include "platform/ui/WatchedLayoutBehaviour.h"

namespace Platform {

class ContentSizeFitter : public WatchedLayoutBehaviour, public ILayoutSelfController {
public:
    PLATFORM_CLONEABLE(ContentSizeFitter)

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool LayoutInputsChanged() override;

private:
    void Fit(int axis, FitMode mode);
    FitMode _seenHorizontal = FitMode::Unconstrained;
    FitMode _seenVertical = FitMode::Unconstrained;
};

} // namespace Platform
