#pragma once
// ILayoutElement: what an interface component tells layout groups and size fitters about
// the size it wants: minimum, preferred and flexible (share of extra space) sizes per axis.
// A negative value means "no opinion"; among the components of one object the one with the
// highest LayoutPriority that has an opinion wins (the largest value on equal priority).
// The calculate calls come first, children before parents, in each layout pass.
namespace Platform {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.f; }
    virtual float PreferredWidth() const { return -1.f; }
    virtual float FlexibleWidth() const { return -1.f; }
    virtual float MinHeight() const { return -1.f; }
    virtual float PreferredHeight() const { return -1.f; }
    virtual float FlexibleHeight() const { return -1.f; }
    virtual int LayoutPriority() const { return 0; }
};

} // namespace Platform
