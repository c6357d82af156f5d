#pragma once
// UiBehaviour: the base of the interface components. Adds the hook called when the
// object's rectangle changes size (seen when the rectangle is next computed: in the
// frame's layout and drawing pass, or when code asks for it), and the question a watched
// layout component answers each frame (see LayoutRebuilder::Watch).
#include "platform/scene/Component.h"

namespace Platform {

class UiBehaviour : public Component {
public:
    virtual void OnRectTransformDimensionsChange() {}
    // Whether a layout input kept outside setters (a public field, the children) changed
    // since the last call; the first call after enabling answers true.
    virtual bool LayoutInputsChanged() { return false; }
};

} // namespace Platform
