/*
 * Draws single textured quads through the active UI system's painter, joining a drawing pass that
 * is already open or opening one just for the quad.
 */
#include "platform/ui/overlay.h"

#include "platform/ui/painter.h"
#include "platform/ui/ui_system.h"

namespace sl::ui {

namespace {
std::size_t gRequests = 0;
}

bool Overlay::drawTexture(const Rect& r, Texture& texture, Color tint) {
  ++gRequests;
  UiSystem* ui = UiSystem::active();
  Painter* p = ui ? ui->painter() : nullptr;
  if (!p) return false;
  const bool open = p->drawing();
  // Only without an open pass: begin() would first end the one in progress.
  if (!open) p->begin(screenWidth(), screenHeight());
  p->quad(r, &texture, tint);
  if (open) p->flush();  // the texture may not outlive this call
  else p->end();
  return true;
}

bool Overlay::drawGlTexture(const Rect& r, unsigned glTexture, int width, int height, Color tint) {
  if (!glTexture) {
    // Counted here because drawTexture(), which counts the other requests, is not reached.
    ++gRequests;
    return false;
  }
  auto wrapped = Texture::wrapGl(glTexture, width, height);
  return drawTexture(r, *wrapped, tint);
}

int Overlay::screenWidth() {
  UiSystem* ui = UiSystem::active();
  return ui ? static_cast<int>(ui->screenSize().x) : 1280;
}

int Overlay::screenHeight() {
  UiSystem* ui = UiSystem::active();
  return ui ? static_cast<int>(ui->screenSize().y) : 720;
}

std::size_t Overlay::requests() { return gRequests; }

}  // namespace sl::ui
