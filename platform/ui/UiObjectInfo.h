#pragma once
// UiObjectInfo: the interface components of one object, by kind, as UiObjectCache keeps them.
#include <vector>

namespace Platform {

class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectMask;
class RectTransform;
class SceneObject;
class Selectable;

struct UiObjectInfo {
    RectTransform* Rect = nullptr;
    Canvas* OwnCanvas = nullptr;
    RectMask* Mask = nullptr;
    std::vector<CanvasGroup*> Groups;
    std::vector<Graphic*> Graphics;
    std::vector<Selectable*> Selectables;
    struct LayoutElementEntry {
        Component* Owner;
        ILayoutElement* Element;
    };
    struct ControllerEntry {
        Component* Owner;
        ILayoutController* Controller;
    };
    struct IgnorerEntry {
        Component* Owner;
        ILayoutIgnorer* Ignorer;
    };
    std::vector<LayoutElementEntry> LayoutElements;
    std::vector<ControllerEntry> SelfControllers;  // run before the other controllers
    std::vector<ControllerEntry> Controllers;
    std::vector<IgnorerEntry> Ignorers;
};

} // namespace Platform
