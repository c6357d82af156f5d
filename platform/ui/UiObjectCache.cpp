#include "platform/ui/UiObjectCache.h"

#include <memory>
#include <unordered_map>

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
    std::weak_ptr<void> Life;
    uint64_t ComponentsVersion = 0;
    bool Built = false;
    UiObjectInfo Info;
};

std::unordered_map<const SceneObject*, Entry>& Map() {
    static std::unordered_map<const SceneObject*, Entry> map;
    return map;
}

// The object holds its components, so the list is the same while its version is.
bool Valid(const Entry& e, const SceneObject& o) {
    return e.Built && !e.Life.expired() && e.ComponentsVersion == o.ComponentsVersion();
}

void Build(Entry& e, const SceneObject& o) {
    e.Life = const_cast<SceneObject&>(o).LifeToken();
    e.ComponentsVersion = o.ComponentsVersion();
    e.Built = true;
    UiObjectInfo& info = e.Info;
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
    Entry& e = Map()[&object];
    if (!Valid(e, object)) Build(e, object);
    return e.Info;
}

void UiObjectCache::Prune() { std::erase_if(Map(), [](const auto& kv) { return kv.second.Life.expired(); }); }

size_t UiObjectCache::EntryCount() { return Map().size(); }

} // namespace Platform
