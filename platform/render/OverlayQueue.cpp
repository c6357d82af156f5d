/*
 * Collects the frame's overlay triangles in one vertex list and splits them into runs, so that
 * neighbouring draws with equal state can go out together. Reserve opens or extends a run using
 * the top of the clip stack, and Add copies checked vertices into the space it returns.
 */
#include "platform/render/OverlayQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"

namespace Platform {

OverlayQueue::OverlayQueue() {
    _vertices.reserve(4096);
    _runs.reserve(256);
    // Commands left at the end of the frame (no renderer, or queued after it drew) go.
    FrameLoop::AddHook(LoopPhase::EndOfFrame, 1000000, [] { OverlayQueue::Get().Clear(); });
}

OverlayQueue& OverlayQueue::Get() {
    // Never destroyed (interface code may queue while statics go away at exit).
    static auto* queue = new OverlayQueue();
    return *queue;
}

OverlayVertex* OverlayQueue::Reserve(int count, const Texture* texture) {
    const bool clipped = !_clips.empty();
    const Rect clip = clipped ? _clips.back() : Rect();
    // Only the last run can grow, since joining an earlier one would change the drawing order. Two
    // quads in a row with the same texture and clip make one run of 12 vertices but count as 2
    // draws.
    if (_runs.empty() || _runs.back().Tex != texture || _runs.back().Clipped != clipped ||
        (clipped && !(_runs.back().Clip == clip))) {
        Run run;
        run.Tex = texture;
        run.First = static_cast<int>(_vertices.size());
        run.Clipped = clipped;
        run.Clip = clip;
        _runs.push_back(run);
    }
    _runs.back().Count += count;
    const size_t at = _vertices.size();
    // Growing may move the storage, so the returned pointer holds only until the next Reserve.
    _vertices.resize(at + static_cast<size_t>(count));
    ++_draws;
    return _vertices.data() + at;
}

void OverlayQueue::Add(const OverlayVertex* vertices, int count, const Texture* texture) {
    if (vertices == nullptr || count <= 0) return;
    if (count % 3 != 0) {
        Log::Error("Overlay: DrawTriangles needs a multiple of 3 vertices, got " + std::to_string(count));
        count -= count % 3;
        if (count == 0) return;
    }
    OverlayVertex* out = Reserve(count, texture);
    std::copy(vertices, vertices + count, out);
}

void OverlayQueue::PushClip(const Rect& rect) {
    Rect r = rect;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) r = Rect();
    r.width = std::max(r.width, 0.f);
    r.height = std::max(r.height, 0.f);
    if (!_clips.empty()) {
        const Rect& top = _clips.back();
        const float x0 = std::max(r.XMin(), top.XMin()), y0 = std::max(r.YMin(), top.YMin());
        const float x1 = std::min(r.XMax(), top.XMax()), y1 = std::min(r.YMax(), top.YMax());
        // Rectangles that don't overlap give a size of 0, not a negative one. The result is still
        // pushed, so each PopClip matches its PushClip.
        r = Rect(x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f));
    }
    _clips.push_back(r);
}

void OverlayQueue::PopClip() {
    if (_clips.empty()) {
        if (!_warnedPop) Log::Error("Overlay: PopClip without a PushClip");
        _warnedPop = true;
        return;
    }
    _clips.pop_back();
}

void OverlayQueue::Clear() {
    _vertices.clear();
    _runs.clear();
    // Clips left on the stack are dropped too, so a missing PopClip can't affect the next frame.
    _clips.clear();
    _draws = 0;
    _warnedPop = false;
}

} // namespace Platform
