#pragma once
// LayoutElement: overrides the sizes a layout group sees for its object (minimum,
// preferred, flexible; -1 leaves a value to the other components), with a priority above
// the other components' (1 by default), or takes the object out of layout (IgnoreLayout).
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/ILayoutIgnorer.h"
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class LayoutElement : public UiBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    PLATFORM_CLONEABLE(LayoutElement)

    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { Change(_ignoreLayout, ignore); }
    float MinWidth() const override { return _minWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredWidth() const override { return _preferredWidth; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _priority; }
    void SetMinWidth(float v) { Change(_minWidth, v); }
    void SetMinHeight(float v) { Change(_minHeight, v); }
    void SetPreferredWidth(float v) { Change(_preferredWidth, v); }
    void SetPreferredHeight(float v) { Change(_preferredHeight, v); }
    void SetFlexibleWidth(float v) { Change(_flexibleWidth, v); }
    void SetFlexibleHeight(float v) { Change(_flexibleHeight, v); }
    void SetLayoutPriority(int priority) { Change(_priority, priority); }

    void OnEnable() override { LayoutRebuilder::MarkDirty(Object()); }
    void OnDisable() override { LayoutRebuilder::MarkDirtyNow(Object()); }

private:
    template <typename T> void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        LayoutRebuilder::MarkDirty(Object());
    }
    bool _ignoreLayout = false;
    float _minWidth = -1.f, _minHeight = -1.f;
    float _preferredWidth = -1.f, _preferredHeight = -1.f;
    float _flexibleWidth = -1.f, _flexibleHeight = -1.f;
    int _priority = 1;
};

} // namespace Platform
