#pragma once
// Sequence: a timeline of nested tweens and callbacks placed at times. Nested tweens
// belong to it: they are moved only by it (never on their own), follow its play state,
// loops and ease, and die with it. A sequence is laid out before it starts: once it has
// started (or has been put in another sequence) it cannot be changed.
//
// A frame that skips over several items steps through every item start and end on the
// way in time order (items starting at the same time in the order added; backward, the
// reverse), so each nested tween finishes in turn and every callback fires once, in
// order. Callbacks fire once per loop; at time 0 they fire on the sequence's first frame.
#include <cstdint>
#include <vector>

#include "platform/tween/Tween.h"

namespace Platform {

class Sequence final : public Tween {
public:
    Sequence();

    // Each returns false (with a warning) when the sequence or the tween cannot take it.
    bool Append(Tween* tween);
    bool Join(Tween* tween);                       // at the start of the item added last
    bool Insert(double atTime, Tween* tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);          // moves every item later
    bool AppendCallback(Callback callback);
    bool InsertCallback(double atTime, Callback callback);

    void ReserveItems(size_t count) { _items.reserve(count); }

protected:
    void Rewind() override;
    void Render(int64_t loop, double position, bool fire) override;
    void BeginLoop(int64_t loop) override;
    void OnKilled() override;
    void ResetContent() override;

private:
    struct Item {
        double Start = 0.0;
        Tween* Child = nullptr; // or a callback
        Callback Call;
        bool Fired = false;     // the callback fired in this loop
    };

    bool CanChange(const char* what) const;
    bool CanTake(Tween* tween) const;
    bool Add(double atTime, Tween* child, Callback call);
    void RenderLocal(double local, bool backwardPass, bool fire);
    void RenderItems(double local, bool forward, bool backwardPass, bool fire);
    double NextBoundary(double after, double limit, bool forward) const;
    void RewindItems();

    std::vector<Item> _items;  // in time order, then in the order added
    double _lastStart = 0.0;   // where the item added last starts (for Join)
    double _localTime = 0.0;   // the sequence time shown last
};

} // namespace Platform
