/*
 * Runs the standalone's main window: its menu strip, its key grabs and the File menu's popup. Key
 * commands, menu choices and the close request are queued in pending_, and a finished menu sets
 * closePopup_; Dispatch() acts on both after the ports have handled their events. GetTimeoutMs()
 * returns 0 while either is waiting, so the loop need not sleep first. Create() has to make the
 * port before the strip is built and the keys are grabbed, since both steps use it unchecked.
 */
#include "standalone/app/host_main_window.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <utility>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/x11_display.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"

namespace {

constexpr ZqColor kStripFill(226, 226, 230);
constexpr ZqColor kInk(24, 24, 28);
constexpr ZqColor kMenuFill(246, 246, 248);
constexpr ZqColor kHiliteInk(255, 255, 255);
constexpr ZqColor kHiliteFill(52, 96, 170);
constexpr int32_t kMenuItemHeight = 22;
constexpr int32_t kMenuWidth = 200;
constexpr int32_t kTitleWidth = 44;
// OnNotify() closes the popup on this code without queuing a command.
constexpr ZqNotifyCode kMenuCancelled = ZqFourCC("!mc_");

ZqFont StripFont() {
  return ZqFont("DejaVu Sans");
}

// The strip's "File": a press opens the menu.
class MenuTitleWidget : public ZqTextWidget {
 public:
  MenuTitleWidget(const ZqRect& rect, HostMainWindow* window)
      : ZqTextWidget(0, rect, StripFont(), 12, kInk, kStripFill), window_(window) {
    SetAlignment(kZqTextCenter | kZqTextMiddle);
    SetText("File", false);
  }
  void OnMouseDown(ZqPoint, int32_t button, uint8_t) override {
    if (button == kZqButtonLeft && !window_->IsFileMenuOpen()) window_->OpenFileMenu();
  }

 private:
  HostMainWindow* window_;
};

}  // namespace

// The open File menu: its override-redirect window, the window's port and
// the menu, which the port's root shows on its layer.
struct HostMainWindow::Popup {
  Display* display = nullptr;
  Window window = 0;
  std::unique_ptr<ZqWindowPortX11> port;
  std::unique_ptr<ZqPopupMenuWidget> menu;

  // The order matters: the menu goes while the root showing it still exists, then the port, then
  // the X window beneath it. The checks let this also clean up a popup that OpenFileMenu() gave up
  // halfway.
  ~Popup() {
    if (menu && menu->IsOpen()) menu->Close(false);
    menu.reset();
    port.reset();
    if (display != nullptr && window != 0) {
      XUngrabPointer(display, CurrentTime);
      XUngrabKeyboard(display, CurrentTime);
      XDestroyWindow(display, window);
      // Sends the requests now; left in Xlib's buffer, they would keep the grabs in force until
      // something else flushed it.
      XFlush(display);
    }
  }
};

HostMainWindow::HostMainWindow(Command onCommand) : onCommand_(std::move(onCommand)) {}

HostMainWindow::~HostMainWindow() {
  // The popup goes first because it uses the display obtained from port_.
  popup_.reset();
  port_.reset();
}

bool HostMainWindow::Create(const std::string& title) {
  port_ = ZqWindowPortX11::CreateTopLevel(title.c_str(), 320, kStripHeight, 0, kWindowClass, false);
  if (!port_) return false;
  port_->SetCloseCallback(&HostMainWindow::CloseCallback, this);
  BuildStrip();
  GrabKeys();
  return true;
}

void HostMainWindow::BuildStrip() {
  ZqRootWidget* root = port_->GetRootWidget();
  // Wider than any editor: the editor's child window covers everything
  // below the strip.
  auto* strip = new ZqPanelWidget(0, ZqRect(0, 0, 8192, kStripHeight), kStripFill);
  strip->AddChild(new MenuTitleWidget(ZqRect(2, 0, kTitleWidth, kStripHeight), this), false);
  root->AddChild(strip, false);
  // The callback gets a raw pointer to this object, one reason it must not be copied or moved.
  root->SetNotifyCallback(&HostMainWindow::RootCallback, this);
  root->SetVisible(true, false);
}

void HostMainWindow::GrabKeys() {
  Display* display = port_->GetDisplay();
  if (display == nullptr) return;
  const Window window = port_->GetXWindow();
  // Caps Lock and Num Lock must not stop the keys.
  const unsigned locks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
  const std::pair<KeySym, unsigned> keys[] = {{XK_q, ControlMask}, {XK_Return, Mod1Mask}};
  for (const auto& [keysym, modifiers] : keys) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    // Zero means the keyboard has no such key. XGrabKey would read it as AnyKey and grab every key
    // with these modifiers.
    if (code == 0) continue;
    // X matches a grab's modifiers exactly, so each lock combination needs its own: two keys times
    // four combinations make up to eight grabs.
    for (unsigned lock : locks) {
      XGrabKey(display, code, modifiers | lock, window, True, GrabModeAsync, GrabModeAsync);
    }
  }
  XFlush(display);
}

int32_t HostMainWindow::CommandForKey(int32_t packedKey) {
  // The low 16 bits hold the key and the modifiers start at bit 16; modifier bits outside the mask
  // are ignored.
  const int32_t key = packedKey & 0xFFFF;
  const auto modifiers =
      static_cast<uint8_t>((packedKey >> 16) & (kZqModShift | kZqModCtrl | kZqModAlt | kZqModWindows));
  // 'q' - 'a' is 16, so this is the key 16 places after kZqKeyA. The modifiers must match exactly:
  // Ctrl+Shift+Q gives 0.
  if (key == kZqKeyA + ('q' - 'a') && modifiers == kZqModCtrl) return kCommandQuit;
  if (key == kZqKeyEnter && modifiers == kZqModAlt) return kCommandPreferences;
  return 0;
}

void HostMainWindow::RootCallback(ZqNotifyCode code, ZqWidget*, void* data, void* self) {
  auto* window = static_cast<HostMainWindow*>(self);
  if (code != kZqNotifyKeyDown || data == nullptr) return;
  const int32_t command = CommandForKey(*static_cast<const int32_t*>(data));
  if (command != 0) window->pending_.push_back(command);
}

void HostMainWindow::CloseCallback(ZqWindowPortX11*, void* self) {
  static_cast<HostMainWindow*>(self)->pending_.push_back(kCommandQuit);
}

void HostMainWindow::OpenFileMenu() {
  Display* display = port_ ? port_->GetDisplay() : nullptr;
  if (display == nullptr || popup_) return;
  // Stays local until everything has worked: an early return destroys it and leaves popup_ null,
  // so the menu still counts as closed.
  auto popup = std::make_unique<Popup>();
  popup->menu = std::make_unique<ZqPopupMenuWidget>(0, kMenuWidth, 0, kMenuItemHeight, 1, StripFont(), 12,
                                                    kInk, kMenuFill, kHiliteInk, kHiliteFill);
  ZqPopupMenuWidget& menu = *popup->menu;
  menu.InsertItem(-1, "Preferences...", nullptr, 0, kCommandPreferences, 0);
  menu.SetItemShortcut(0, "Alt+\tEnter");
  menu.InsertItem(-1, "Quit", nullptr, 0, kCommandQuit, 0);
  menu.SetItemShortcut(1, "Ctrl+\tQ");
  menu.SetBorderColor(ZqColor(120, 120, 128), false);
  // Two extra pixels each way leave room for the border: two items of 22 make a height of 46.
  const int32_t width = menu.GetMenuWidth() + 2;
  const int32_t height = menu.GetItemCount() * kMenuItemHeight + 2;

  // Below "File", in screen coordinates.
  int x = 0;
  int y = 0;
  Window child = 0;
  // Translates the point (2, 24) of the main window, the title's left edge at the strip's bottom,
  // to root coordinates.
  XTranslateCoordinates(display, port_->GetXWindow(), DefaultRootWindow(display), 2, kStripHeight, &x, &y,
                        &child);
  XSetWindowAttributes attributes{};
  // The window manager leaves such a window alone, so it appears unframed at x, y and is mapped
  // without waiting for the manager. The grabs below need a viewable window.
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  popup->display = display;
  popup->window = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, popup->window);
  // Waits until the server has created and mapped the window before a port is made for it.
  XSync(display, False);
  popup->port = ZqWindowPortX11::Create(popup->window);
  if (!popup->port) return;
  ZqRootWidget* root = popup->port->GetRootWidget();
  root->SetVisible(true, false);
  // Passing this makes OnNotify() the menu's receiver; anything sent during the call is ignored
  // there, as popup_ is still null.
  if (!menu.PopupInRoot(root, this, ZqPoint(0, 0), 0, 0, -1)) return;
  // Every press goes to the menu, so one outside it cancels it, and its
  // keys reach it while the editor has the focus.
  XGrabPointer(display, popup->window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
               GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XGrabKeyboard(display, popup->window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  XFlush(display);
  popup_ = std::move(popup);
  closePopup_ = false;
}

void HostMainWindow::OnNotify(ZqNotifyCode code, ZqWidget* sender, void*, void*) {
  if (!popup_ || sender != popup_->menu.get()) return;
  if (code == kZqNotifyButtonPressed) {
    const int32_t chosen = popup_->menu->GetChosenId();
    // Only positive ids are commands; for anything else the menu just closes.
    if (chosen > 0) pending_.push_back(chosen);
    // Only flagged, because the sender is the menu itself: destroying the popup here would free it
    // in the middle of its own call.
    closePopup_ = true;
  } else if (code == kMenuCancelled) {
    closePopup_ = true;
  }
}

void HostMainWindow::CloseFileMenu() {
  popup_.reset();
  closePopup_ = false;
}

std::vector<int> HostMainWindow::GetFds() const {
  if (!port_) return {};
  std::vector<int> fds = port_->GetFds();
  if (popup_ && popup_->port) {
    for (int fd : popup_->port->GetFds()) {
      // Both ports may report the same descriptor, and the loop should get it once.
      if (std::find(fds.begin(), fds.end(), fd) == fds.end()) fds.push_back(fd);
    }
  }
  return fds;
}

uint32_t HostMainWindow::GetTimeoutMs() const {
  if (!pending_.empty() || closePopup_) return 0;
  uint32_t timeout = port_ ? port_->GetTimeoutMs() : kNoTimeout;
  // The earlier of the two deadlines wins, so neither port is served late.
  if (popup_ && popup_->port) timeout = std::min(timeout, popup_->port->GetTimeoutMs());
  return timeout;
}

void HostMainWindow::Dispatch() {
  // The main port goes first: a press on "File" may open the popup here, and its port is then
  // dispatched in the same turn.
  if (port_) port_->Dispatch();
  if (popup_ && popup_->port) popup_->port->Dispatch();
  // Also catches a menu that is no longer open although no notification set the flag. Closing
  // comes before the commands, so the pointer and keyboard grabs are gone when onCommand_ runs.
  if (closePopup_ || (popup_ && !popup_->menu->IsOpen())) CloseFileMenu();
  std::vector<int32_t> commands;
  // Taken out before the loop, so a command queued by a handler waits for the next turn and does
  // not change the vector being walked.
  commands.swap(pending_);
  for (int32_t command : commands) onCommand_(command);
}
