/*
 * Runs a one-button placeholder advertisement as a two-state panel, hidden or shown. ShowPanel and
 * Close flip the state and raise the matching event, while the per-frame Update draws the panel
 * and turns a tap into Close.
 */
#include "marketing/dummy/InterstitialDummyPanel.h"

#include "marketing/dummy/DummyPanelDrawing.h"

#include <array>

namespace KaltroGames::Marketing::Ads {

InterstitialDummyPanel::InterstitialDummyPanel() { SetVisibility(false); }

void InterstitialDummyPanel::Initialize() { _isInitialized = true; }

void InterstitialDummyPanel::SetVisibility(bool visible) { _isShown = visible; }

void InterstitialDummyPanel::ShowPanel() {
    if (_isShown) return;
    SetVisibility(true);
    OnShown.Raise();
}

void InterstitialDummyPanel::Close() {
    // Guards against a second OnClosed for the same show; the state flips before the event, so a
    // handler already sees the panel hidden.
    if (!_isShown) return;
    SetVisibility(false);
    OnClosed.Raise();
}

void InterstitialDummyPanel::Cancel() { SetVisibility(false); }

Platform::Rect InterstitialDummyPanel::CloseButtonRect() { return DummyPanelDrawing::ScreenRect(0.5f, 0.3f, 0.4f, 0.08f); }

void InterstitialDummyPanel::Update() {
    if (!_isShown) return;
    const std::array<DummyPanelDrawing::Button, 1> buttons{
        {{CloseButtonRect(), DummyPanelDrawing::CloseColor, "Close"}}};
    const DummyPanelDrawing::Content content{
        "Advertisement", "A test interstitial stands in for a real advertisement here.", ""};
    // Index 0 is the only button; -1 means no tap this frame.
    if (DummyPanelDrawing::DrawAndPick(content, buttons) == 0) Close();
}

} // namespace KaltroGames::Marketing::Ads
