#include "platform/ui/LayoutRebuilder.h"

#include <memory>

#include "platform/scene/SceneObject.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectTransform.h"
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

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    SceneObject& o = root.Object();
    Calculate(o, 0);
    Control(o, 0);
    Calculate(o, 1);
    Control(o, 1);
}

} // namespace Platform
