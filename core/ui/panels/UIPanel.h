#pragma once
// UIPanel: the base of every full-screen panel and popup. It has a canvas group on its own
// object (looked up on first use, added when missing), a one-time initialisation with the
// game manager, and show and hide operations that run overridable hooks and raise events.
// The default hooks fade the canvas group: shown is alpha 1, interactable and blocking the
// pointer; hidden is alpha 0, not interactable and letting the pointer through. A panel
// that overrides a hook and wants that behaviour calls the base hook first.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
}
class GameManager;

class UIPanel : public Platform::Component {
public:
    // The canvas group on the panel's object.
    Platform::CanvasGroup& CanvasGroup();

    bool IsInitialized() const { return _isInitialized; }
    bool IsShown() const { return _isShown; }
    // Handed over by Initialize; null before.
    ::GameManager* GameManager() const { return _gameManager; }

    // Once only: a second call does nothing. Stores the manager, then runs OnInitialize.
    void Initialize(::GameManager* gameManager);
    // Unconditional: showing a shown panel runs the show hook again (and likewise hiding).
    void ShowPanel();
    void HidePanel();

    Platform::Event<> OnPanelShown;
    Platform::Event<> OnPanelHidden;

protected:
    virtual void OnInitialize() {}
    virtual void OnHidePanel();
    virtual void OnShowPanel();

private:
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    ::GameManager* _gameManager = nullptr;
    bool _isInitialized = false;
    bool _isShown = false;
};
