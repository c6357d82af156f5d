#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiObjectCache.h"

namespace Platform {
namespace {

bool Usable(const Component& c) { return !c.IsDestroyed() && c.Enabled(); }

// Templates are laid out too (by ForceRebuild), by their own active flags.
bool Active(const SceneObject& o) { return o.IsTemplate() ? o.ActiveSelf() : o.ActiveInHierarchy(); }

// Children first.
void Calculate(SceneObject& o, int axis) {
    if (!Active(o)) return;
    for (size_t i = 0; i < o.Children().size(); ++i) {
        std::shared_ptr<SceneObject> child = o.Children()[i];
        Calculate(*child, axis);
    }
    // Index loops: a call may add components, which rebuilds the entry in place
    // (components are never freed during the pass: destruction waits for the frame's end).
    const UiObjectInfo& info = UiObjectCache::Get(o);
    for (size_t i = 0; i < info.LayoutElements.size(); ++i) {
        const auto entry = info.LayoutElements[i];
        if (!Usable(*entry.Owner)) continue;
        if (axis == 0)
            entry.Element->CalculateLayoutInputHorizontal();
        else
            entry.Element->CalculateLayoutInputVertical();
    }
}

// Parents first; on one object the self controllers before the groups.
void Control(SceneObject& o, int axis) {
    if (!Active(o)) return;
    const UiObjectInfo& info = UiObjectCache::Get(o);
    for (int pass = 0; pass < 2; ++pass) {
        const auto& list = pass == 0 ? info.SelfControllers : info.Controllers;
        for (size_t i = 0; i < list.size(); ++i) {
            const auto entry = list[i];
            if (!Usable(*entry.Owner)) continue;
            if (axis == 0)
                entry.Controller->SetLayoutHorizontal();
            else
                entry.Controller->SetLayoutVertical();
        }
    }
    for (size_t i = 0; i < o.Children().size(); ++i) {
        std::shared_ptr<SceneObject> child = o.Children()[i];
        Control(*child, axis);
    }
}

// A mark: an object whose layout input changed. Its layout root and root canvas are found
// when the pass takes it (the hierarchy may still change in the frame), except for an object
// about to go (MarkDirtyNow), whose roots are found at once and kept with the root's life.
struct Mark {
    std::weak_ptr<void> Life;
    const SceneObject* Object;
    const SceneObject* Canvas = nullptr;  // set: found at once, Object is the layout root
};

// A branch to lay out in a root canvas.
struct Branch {
    const SceneObject* Canvas;
    const SceneObject* Root;
};

// Beyond this many marks in one frame the whole interface is laid out again.
constexpr size_t MaxMarks = 512;
// Beyond this many branches in one canvas the whole canvas is laid out.
constexpr size_t MaxBranches = 64;

struct DirtyState {
    // Reserved once: marking never allocates (beyond MaxMarks everything is laid out).
    DirtyState() {
        Pending.reserve(MaxMarks);
        Taken.reserve(MaxMarks);
        Branches.reserve(MaxMarks);
        Laid.reserve(MaxBranches);
        Watched.reserve(256);
    }
    std::vector<Mark> Pending;   // marks made since the last BeginFrame
    std::vector<Mark> Taken;
    bool AllPending = true;      // the first frame lays out everything
    bool AllTaken = false;
    std::vector<Branch> Branches;  // branches to lay out this frame
    std::vector<const SceneObject*> Laid;
    std::vector<UiBehaviour*> Watched;
    int ScreenWidth = -1, ScreenHeight = -1;
    Rect SafeArea;
    uint64_t Layouts = 0;
};

DirtyState& D() {
    static DirtyState d;
    return d;
}

// The object of the outermost enabled canvas at or above o (null when none).
const SceneObject* RootCanvasObject(const SceneObject& object) {
    const SceneObject* found = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (const Canvas* c = UiObjectCache::Get(*o).OwnCanvas; c && c->Enabled() && !c->IsDestroyed()) found = o;
    return found;
}

bool HasLayoutGroup(const SceneObject& o) {
    for (const auto& entry : UiObjectCache::Get(o).Controllers)
        if (Usable(*entry.Owner)) return true;
    return false;
}

// The branch whose layout reads the object's inputs: the object, or the topmost of the
// unbroken line of parents with an enabled layout group above it (each group reads its
// children's sizes, a fitter only its own object's), never above the root canvas. What lies
// outside that branch reads nothing of it.
const SceneObject* LayoutRoot(const SceneObject& object, const SceneObject& canvas) {
    const SceneObject* root = &object;
    while (root != &canvas) {
        const SceneObject* parent = root->Parent();
        if (parent == nullptr || !HasLayoutGroup(*parent)) break;
        root = parent;
    }
    return root;
}

void AddBranch(const SceneObject* canvas, const SceneObject* root) {
    if (canvas == nullptr || root == nullptr) return;
    for (const Branch& b : D().Branches)
        if (b.Canvas == canvas && b.Root == root) return;
    D().Branches.push_back(Branch{canvas, root});
}

bool IsAncestor(const SceneObject& ancestor, const SceneObject& object) {
    for (const SceneObject* o = object.Parent(); o != nullptr; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    SceneObject& o = root.Object();
    Calculate(o, 0);
    Control(o, 0);
    Calculate(o, 1);
    Control(o, 1);
}

void LayoutRebuilder::MarkDirty(const SceneObject& object) {
    DirtyState& d = D();
    if (d.AllPending) return;
    if (!d.Pending.empty() && d.Pending.back().Object == &object && d.Pending.back().Canvas == nullptr) return;
    if (d.Pending.size() >= MaxMarks) {
        MarkAllDirty();
        return;
    }
    d.Pending.push_back(Mark{const_cast<SceneObject&>(object).LifeToken(), &object});
}

void LayoutRebuilder::MarkDirtyNow(const SceneObject& object) {
    DirtyState& d = D();
    if (d.AllPending) return;
    const SceneObject* canvas = RootCanvasObject(object);
    if (canvas == nullptr) return;
    const SceneObject* root = LayoutRoot(object, *canvas);
    if (d.Pending.size() >= MaxMarks) {
        MarkAllDirty();
        return;
    }
    d.Pending.push_back(Mark{const_cast<SceneObject*>(root)->LifeToken(), root, canvas});
}

void LayoutRebuilder::MarkAllDirty() {
    DirtyState& d = D();
    d.AllPending = true;
    d.Pending.clear();
}

void LayoutRebuilder::Watch(UiBehaviour& component) {
    std::vector<UiBehaviour*>& w = D().Watched;
    if (std::find(w.begin(), w.end(), &component) == w.end()) w.push_back(&component);
}

void LayoutRebuilder::Unwatch(UiBehaviour& component) { std::erase(D().Watched, &component); }

void LayoutRebuilder::BeginFrame() {
    DirtyState& d = D();
    // The state outside the interface that fitters read: the screen and its safe area.
    const int w = Screen::Width(), h = Screen::Height();
    const Rect safe = Screen::SafeArea();
    if (w != d.ScreenWidth || h != d.ScreenHeight || !(safe == d.SafeArea)) {
        d.ScreenWidth = w;
        d.ScreenHeight = h;
        d.SafeArea = safe;
        MarkAllDirty();
    }
    for (size_t i = 0; i < d.Watched.size(); ++i) {
        UiBehaviour* c = d.Watched[i];
        if (!c->IsDestroyed() && c->LayoutInputsChanged()) MarkDirty(c->Object());
    }
    d.Taken.swap(d.Pending);
    d.Pending.clear();
    d.AllTaken = d.AllPending;
    d.AllPending = false;
    d.Branches.clear();
    if (!d.AllTaken) {
        for (const Mark& m : d.Taken) {
            if (m.Canvas != nullptr) {
                // Found when marked; a branch gone since has nothing left to lay out (nothing
                // outside it read it).
                if (!m.Life.expired()) AddBranch(m.Canvas, m.Object);
                continue;
            }
            if (m.Life.expired()) {
                // Gone before its root could be found: lay out everything.
                d.AllTaken = true;
                break;
            }
            if (const SceneObject* canvas = RootCanvasObject(*m.Object)) AddBranch(canvas, LayoutRoot(*m.Object, *canvas));
        }
    }
    d.Taken.clear();
}

bool LayoutRebuilder::NeedsLayout(const SceneObject& rootCanvasObject) {
    const DirtyState& d = D();
    if (d.AllTaken) return true;
    for (const Branch& b : d.Branches)
        if (b.Canvas == &rootCanvasObject) return true;
    return false;
}

void LayoutRebuilder::LayOutMarked(RectTransform& rootCanvas, bool whole) {
    DirtyState& d = D();
    const SceneObject& canvas = rootCanvas.Object();
    std::vector<const SceneObject*>& laid = d.Laid;
    laid.clear();
    if (!whole && !d.AllTaken) {
        for (const Branch& b : d.Branches) {
            if (b.Canvas != &canvas) continue;
            if (b.Root == &canvas || laid.size() >= MaxBranches) {
                whole = true;
                break;
            }
            laid.push_back(b.Root);
        }
    }
    if (whole || d.AllTaken) {
        ForceRebuildLayoutImmediate(rootCanvas);
        return;
    }
    // Each branch once: one inside another is laid out with it.
    for (size_t i = 0; i < laid.size(); ++i) {
        const SceneObject* root = laid[i];
        bool inside = false;
        for (size_t j = 0; j < laid.size() && !inside; ++j) inside = j != i && IsAncestor(*laid[j], *root);
        if (inside) continue;
        if (RectTransform* rect = UiObjectCache::Get(*root).Rect) ForceRebuildLayoutImmediate(*rect);
    }
}

uint64_t LayoutRebuilder::LayoutCount() { return D().Layouts; }
void LayoutRebuilder::CountLayout() { ++D().Layouts; }

} // namespace Platform
