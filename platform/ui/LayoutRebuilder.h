#pragma once
// LayoutRebuilder: runs the layout passes over a branch of the interface: the horizontal
// sizes are gathered (children first) and set (parents first, self controllers before
// groups), then the same for the vertical axis. Inactive objects and disabled components
// are skipped.
//
// The interface renderer lays out a root canvas only when one of its layout inputs changed
// since its last layout: every input marks its object (MarkDirty: the rectangle's anchors,
// pivot and size; activation and enabling of the interface components; reparenting; texts,
// sprites and layout elements), and watched components (layout groups, size fitters)
// compare a copy of their public fields and children each frame. A move (the anchored
// position, or a tween of the Transform) is no layout input, except where layout places
// it: a layout group's children (in the group's copy) and the safe-area fitters' own
// objects (watched). A layout that itself changes a value marks it again, so a canvas is
// laid out until a pass changes nothing, as if laid out every frame. MarkAllDirty (a canvas
// enabled, an object gone before its mark was read, a screen size change) lays out every
// canvas on the next frame.
//
// A mark lays out its layout root's branch, not the whole canvas: the marked object, or the
// topmost of the unbroken line of parents with an enabled layout group above it (a group
// reads its children's sizes; a fitter reads only its own object's elements).
#include <cstdint>

namespace Platform {

class RectTransform;
class SceneObject;
class UiBehaviour;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);

    // Marks the root canvas above the object for layout on the next frame's pass.
    static void MarkDirty(const SceneObject& object);
    // The same for an object about to go (disabled, destroyed): its root canvas is found now.
    static void MarkDirtyNow(const SceneObject& object);
    static void MarkAllDirty();
    // Components whose public fields feed layout: asked each frame (LayoutInputsChanged).
    static void Watch(UiBehaviour& component);
    static void Unwatch(UiBehaviour& component);
    // The pass's view of the marks: asks the watched components, then takes the marks made
    // since the last call. NeedsLayout tells whether the root canvas's object is marked.
    static void BeginFrame();
    static bool NeedsLayout(const SceneObject& rootCanvasObject);
    // Lays out the root canvas's marked branches (whole: all of it, as when everything is
    // marked).
    static void LayOutMarked(RectTransform& rootCanvas, bool whole);
    // Root canvas layouts run by the interface renderer since start (for tests and figures).
    static uint64_t LayoutCount();
    static void CountLayout();
};

} // namespace Platform
