// The one X connection the toolkit's X11 ports share, opened by the first
// of them while the toolkit runs and closed at its last shut-down; its
// error handler, input method and atoms. UI thread only.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

struct ZqX11Display {
  Display* display = nullptr;
  // Counts the connections opened in the process: a port that outlived
  // its connection sees a different one and makes no X calls on it.
  uint64_t generation = 0;
  XIM inputMethod = nullptr;
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  Atom netWmName = 0;
  Atom utf8String = 0;
  Atom netWorkArea = 0;
  // The line editor's selections.
  Atom clipboard = 0;
  Atom targets = 0;
  Atom selectionProperty = 0;
  bool detectableAutoRepeat = false;
};

// The shared connection, opened on first use; null when the toolkit is
// not running or no X server answers.
ZqX11Display* ZqX11SharedDisplay();
// The open connection or null, never opening one.
ZqX11Display* ZqX11OpenedDisplay();
void ZqX11CloseSharedDisplay();

// X errors on the toolkit's connection are counted and remembered here,
// never ending the process; errors on other connections go to the handler
// that was installed before ours.
struct ZqX11ErrorRecord {
  uint64_t count = 0;
  uint8_t lastCode = 0;
  uint8_t lastRequest = 0;
  unsigned long lastSerial = 0;
};
ZqX11ErrorRecord ZqX11Errors();

// Runs what the caller does between two calls and tells whether the server
// reported an error for it (synchronising with the server).
class ZqX11ErrorTrap {
 public:
  explicit ZqX11ErrorTrap(Display* display);
  // True when an error arrived since the trap was set.
  bool Failed();

 private:
  Display* display_;
  uint64_t countAtStart_;
};
