/*
 * Forwards size changes to subscribers once the base class has handled them.
 */
#include "core/ui/kit/ContentSizeListener.h"

void ContentSizeListener::OnRectTransformDimensionsChange() {
    LayoutElement::OnRectTransformDimensionsChange();
    OnChanged.Raise();
}

void ContentSizeListener::OnDestroy() {
    OnChanged.Clear();
    LayoutElement::OnDestroy();
}
