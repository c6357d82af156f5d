/*
 * Drives a panel through one-time set-up and then showing and hiding, where the flag changes
 * first, the hook runs next and the event comes last, so hooks already read the new state from
 * IsShown.
 */
#include "core/ui/panels/UIPanel.h"

#include "platform/ui/CanvasGroup.h"

Platform::CanvasGroup& UIPanel::CanvasGroup() {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) return *group;
    Platform::CanvasGroup* group = GetComponent<Platform::CanvasGroup>();
    if (group == nullptr) group = Object().AddComponent<Platform::CanvasGroup>();
    _canvasGroup = group;
    return *group;
}

void UIPanel::Initialize(::GameManager* gameManager) {
    if (_isInitialized) return;
    _gameManager = gameManager;
    // Set before the hook runs, so a nested Initialize call from OnInitialize returns at the check
    // above.
    _isInitialized = true;
    OnInitialize();
}

void UIPanel::ShowPanel() {
    _isShown = true;
    OnShowPanel();
    OnPanelShown.Raise();
}

void UIPanel::HidePanel() {
    _isShown = false;
    OnHidePanel();
    OnPanelHidden.Raise();
}

void UIPanel::OnHidePanel() {
    Platform::CanvasGroup& group = CanvasGroup();
    group.Alpha = 0.f;
    group.Interactable = false;
    group.BlocksRaycasts = false;
}

void UIPanel::OnShowPanel() {
    Platform::CanvasGroup& group = CanvasGroup();
    group.Alpha = 1.f;
    group.Interactable = true;
    group.BlocksRaycasts = true;
}
