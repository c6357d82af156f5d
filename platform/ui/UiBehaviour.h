#pragma once
// UiBehaviour: the base of the interface components. Adds the hook called when the
// object's rectangle changes size (seen when the rectangle is next computed: in the
// frame's layout and drawing pass, or when code asks for it).
#include "platform/scene/Component.h"

namespace Platform {

class UiBehaviour : public Component {
public:
    virtual void OnRectTransformDimensionsChange() {}
};

} // namespace Platform
