#pragma once
// ILayoutController: a component that sets rectangles in the layout passes, horizontal
// first, parents before children.
namespace Platform {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

} // namespace Platform
