#pragma once
// LayoutRebuilder: runs the layout passes over a branch of the interface: the horizontal
// sizes are gathered (children first) and set (parents first, self controllers before
// groups), then the same for the vertical axis. Inactive objects and disabled components
// are skipped. The interface renderer runs it over every canvas each frame before drawing.
namespace Platform {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace Platform
