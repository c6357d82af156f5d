#pragma once
// OverlayQueue: the overlay's commands of the current frame, as the renderer reads them:
// one vertex list and runs of triangles, each with a texture and a clip rectangle.
// Consecutive draws with the same texture and clip share a run. Overlay fills it; the
// renderer draws it at the end of the Render phase and clears it (so does an EndOfFrame
// hook when no renderer runs, so the queue never grows without bound).
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/Overlay.h"

namespace Platform {

class OverlayQueue {
public:
    struct Run {
        const Texture* Tex = nullptr;
        int First = 0;   // first vertex
        int Count = 0;   // vertices (a multiple of 3)
        bool Clipped = false;
        Rect Clip;       // scissor in pixels when clipped
    };

    static OverlayQueue& Get();

    void Add(const OverlayVertex* vertices, int count, const Texture* texture);
    void PushClip(const Rect& rect);
    void PopClip();
    void Clear();

    const std::vector<OverlayVertex>& Vertices() const { return _vertices; }
    const std::vector<Run>& Runs() const { return _runs; }
    int DrawCount() const { return _draws; }
    int ClipDepth() const { return static_cast<int>(_clips.size()); }

private:
    OverlayQueue();
    OverlayVertex* Reserve(int count, const Texture* texture);
    friend class Overlay;

    std::vector<OverlayVertex> _vertices;
    std::vector<Run> _runs;
    std::vector<Rect> _clips; // stack of the clip rectangles in effect (already intersected)
    int _draws = 0;
    bool _warnedPop = false;
};

} // namespace Platform
