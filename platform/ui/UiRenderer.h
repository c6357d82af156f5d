#pragma once
// UiRenderer: the interface's frame pass, a hook of the frame loop's LateFrame phase (order
// DrawOrder, after the components' OnLateFrame and after the 3D text labels): it updates
// the buttons' and toggles' states, lays out every root canvas in which a layout input
// changed since its last layout (LayoutRebuilder), then draws
// every canvas through the overlay, back to front: world-space canvases first (by sort
// order, then farther first), then screen-space canvases by sort order (equal orders in
// hierarchy order); in each canvas parents before children, in sibling order. RectMask
// clips its branch; branches whose canvas-group alpha is 0 draw nothing. Headless the pass
// runs the same (states, layout); it walks and draws the canvases only once statistics are
// asked for (DrawsGraphics), as the 3D cameras do. A graphic of a
// screen-space canvas keeps its screen vertices until its mesh, transform or tint changes.
#include <cstdint>
#include <vector>

#include "platform/ui/CanvasGroup.h"

namespace Platform {

class Canvas;
class Graphic;
class SceneObject;
class UiProjector;

class UiRenderer {
public:
    static constexpr int DrawOrder = 1000;

    // Adds the frame loop hooks (this pass, and the event system's) once.
    static void EnsureInstalled();
    static void UpdateAndDraw();
    // The parts of the pass: layout of every canvas; then states and drawing.
    static void UpdateLayout();
    static void Draw();
    // The canvases sorted on their own (roots and OverrideSorting ones), back to front.
    static void SortedCanvases(std::vector<Canvas*>& out);
    // Graphics drawn by the last Draw (with something to draw).
    static int LastDrawnGraphics();
    // Whether Draw walks and draws the canvases: not on the null renderer until statistics
    // are asked for (Renderer::SetStatisticsWanted), where Draw only updates the states of
    // the selectables the canvases would draw (UpdateSelectionStates).
    static bool DrawsGraphics();
    static void UpdateSelectionStates();

private:
    static void DrawBranch(SceneObject& o, CanvasGroup::State state, const UiProjector& projector, bool canvasRoot);
    static void DrawGraphic(Graphic& g, float alpha, const UiProjector& projector);
};

} // namespace Platform
