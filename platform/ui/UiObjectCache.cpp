/*
 * Sorts an object's components by interface type into an entry that later lookups reuse. Get
 * follows the slot number stored in the object and rebuilds the entry in place when the component
 * version or the life token no longer fits; an object without an entry gets a freed place or a new
 * one. Prune puts the places of dead objects on the free list for Get to hand out again.
 */
#include "platform/ui/UiObjectCache.h"

#include <deque>
#include <memory>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/ILayoutIgnorer.h"
#include "platform/ui/ILayoutSelfController.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {
namespace {

struct Entry {
    const SceneObject* Owner = nullptr; // null: a free place
    // Held weakly, so the cache does not keep the token alive and can see from its expiry that the
    // object is gone.
    std::weak_ptr<void> Life;
    uint64_t ComponentsVersion = 0;
    bool Built = false;
    UiObjectInfo Info;
};

// The entries, each found through its object's slot (no hashing on the frame's passes). A deque
// keeps every entry where it is while others are added, so a caller may hold one across lookups.
struct Entries {
    std::deque<Entry> All;
    std::vector<int> Free;
};

Entries& E() {
    static Entries entries;
    return entries;
}

// The object holds its components, so the list is the same while its version is.
bool Valid(const Entry& e, const SceneObject& o) {
    // The expired token forces a rebuild even where address and version happen to match, as they
    // could for a new object made at a dead one's address.
    return e.Built && !e.Life.expired() && e.ComponentsVersion == o.ComponentsVersion();
}

void Build(Entry& e, const SceneObject& o) {
    e.Life = const_cast<SceneObject&>(o).LifeToken();
    e.ComponentsVersion = o.ComponentsVersion();
    e.Built = true;
    UiObjectInfo& info = e.Info;
    // Everything is emptied before refilling, since a rebuild reuses the entry and would otherwise
    // list old components beside the current ones.
    info.Rect = nullptr;
    info.OwnCanvas = nullptr;
    info.Mask = nullptr;
    info.Groups.clear();
    info.Graphics.clear();
    info.Selectables.clear();
    info.LayoutElements.clear();
    info.SelfControllers.clear();
    info.Controllers.clear();
    info.Ignorers.clear();
    for (const auto& c : o.Components()) {
        Component* raw = c.get();
        if (dynamic_cast<UiBehaviour*>(raw) == nullptr && dynamic_cast<ILayoutElement*>(raw) == nullptr &&
            dynamic_cast<ILayoutController*>(raw) == nullptr)
            continue;
        // For the rectangle, canvas and mask the first component in list order wins. The tests are
        // independent, so one component can land in several lists, such as a graphic that is also
        // a layout element.
        if (auto* r = dynamic_cast<RectTransform*>(raw); r && info.Rect == nullptr) info.Rect = r;
        if (auto* cv = dynamic_cast<Canvas*>(raw); cv && info.OwnCanvas == nullptr) info.OwnCanvas = cv;
        if (auto* m = dynamic_cast<RectMask*>(raw); m && info.Mask == nullptr) info.Mask = m;
        if (auto* g = dynamic_cast<CanvasGroup*>(raw)) info.Groups.push_back(g);
        if (auto* g = dynamic_cast<Graphic*>(raw)) info.Graphics.push_back(g);
        if (auto* s = dynamic_cast<Selectable*>(raw)) info.Selectables.push_back(s);
        if (auto* l = dynamic_cast<ILayoutElement*>(raw)) info.LayoutElements.push_back({raw, l});
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(raw)) info.Ignorers.push_back({raw, i});
        if (auto* lc = dynamic_cast<ILayoutController*>(raw)) {
            if (dynamic_cast<ILayoutSelfController*>(raw) != nullptr)
                info.SelfControllers.push_back({raw, lc});
            else
                info.Controllers.push_back({raw, lc});
        }
    }
}

} // namespace

const UiObjectInfo& UiObjectCache::Get(const SceneObject& object) {
    Entries& entries = E();
    const int slot = object._uiCacheSlot;
    // A slot number counts only when it is in range and its entry points back at this object.
    // Otherwise the object is given a place below.
    if (slot >= 0 && static_cast<size_t>(slot) < entries.All.size() && entries.All[static_cast<size_t>(slot)].Owner == &object) {
        Entry& e = entries.All[static_cast<size_t>(slot)];
        if (!Valid(e, object)) Build(e, object);
        return e.Info;
    }
    int place;
    // Freed places are used up before the deque grows. Entries are not erased or moved, so the
    // numbers stored in other objects stay right.
    if (!entries.Free.empty()) {
        place = entries.Free.back();
        entries.Free.pop_back();
    } else {
        place = static_cast<int>(entries.All.size());
        entries.All.emplace_back();
    }
    Entry& e = entries.All[static_cast<size_t>(place)];
    e.Owner = &object;
    e.Built = false;
    object._uiCacheSlot = place;
    Build(e, object);
    return e.Info;
}

void UiObjectCache::Prune() {
    Entries& entries = E();
    for (size_t i = 0; i < entries.All.size(); ++i) {
        Entry& e = entries.All[i];
        // A freed place has an expired token as well. Without the Owner test it would be put on
        // the free list at each pruning, and two objects could be given the same place.
        if (e.Owner == nullptr || !e.Life.expired()) continue;
        e.Owner = nullptr; // the object is gone: nothing can name this place any more
        e.Life.reset();
        e.Built = false;
        entries.Free.push_back(static_cast<int>(i));
    }
}

// With 10 places of which 3 are free this gives 7. Dead objects count until Prune has run.
size_t UiObjectCache::EntryCount() { return E().All.size() - E().Free.size(); }

} // namespace Platform
