/*
 * Opens the window first and starts the renderer only if that worked; closing goes in the same
 * order.
 */
#include "tests/support/ScreenshotWindow.h"

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

bool ScreenshotWindow::Open(const char* title) {
    return Platform::Window::Open(title, Width, Height) && Platform::Renderer::Init(false);
}

void ScreenshotWindow::Close() {
    Platform::Window::Close();
    Platform::Renderer::ResetForTests();
}
