#pragma once
// ContentSizeListener: raises OnChanged whenever its object's rectangle changes size (after
// the toolkit's own handling). It has no say in layout. Subscribers are dropped when it is
// destroyed.
#include "platform/events/Event.h"
#include "platform/ui/LayoutElement.h"

class ContentSizeListener : public Platform::LayoutElement {
public:
    PLATFORM_CLONEABLE(ContentSizeListener)

    Platform::Event<> OnChanged;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    void OnRectTransformDimensionsChange() override;
    void OnDestroy() override;
};
