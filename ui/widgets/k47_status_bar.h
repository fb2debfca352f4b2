// K47StatusBar ('stsb'): the main window's one-line status strip. It shows,
// in order of precedence, a message (dark red, with a close button), the
// MIDI-learn prompt while learn mode is on (dark blue), and otherwise hover
// hints. A click anywhere on the bar dismisses a message: neither the text
// nor the close button takes the mouse.
//
// The application object drives it through these operations; the bar needs
// nothing from it.
#pragma once

#include <cstdint>
#include <string>

#include "gui/toolkit/core/zq_panel_widget.h"

class ZqTextWidget;

class K47StatusBar : public ZqPanelWidget {
 public:
  enum State : uint32_t { kNormal = 0, kLearn = 1 };

  static constexpr ZqColor kMessageBackground{0x40, 0x00, 0x00, 0xFF};
  static constexpr ZqColor kMessageText{0xFF, 0x00, 0x00, 0xFF};
  static constexpr ZqColor kLearnBackground{0x00, 0x00, 0x80, 0xFF};
  static constexpr ZqColor kLearnPromptText{0xD0, 0xD0, 0xD0, 0xFF};
  static constexpr ZqColor kNormalBackground{0x00, 0x00, 0x00, 0x88};
  static constexpr ZqColor kNormalText{0xC0, 0xC0, 0xC0, 0xFF};
  // The armed-parameter line in learn mode.
  static constexpr ZqColor kLearnArmedText{0xFF, 0x00, 0x00, 0xFF};

  explicit K47StatusBar(int32_t id);

  // Once the skin is loaded: finds 'sbtx' and 'sbic' and puts the bar in
  // its normal (or learn) look.
  void OnWindowEvent(uint32_t code) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;

  // Switches between the message look and the look of the state; the
  // callers redraw.
  void SetMessageState(bool on);
  void ShowMessage(const char* text);
  void ClearMessage();
  // While a message shows, only stored: its look comes when the message
  // goes.
  void SetLearnState(uint32_t state);
  // Null: the empty text.
  void SetPromptText(const char* text);
  // These two act in learn state only.
  void RestoreLearnPrompt();
  void ShowLearnText(const char* text);
  // Only while neither a message nor the learn prompt shows.
  void ShowHint(const char* text);

  uint32_t GetState() const { return state_; }
  bool IsMessageShown() const { return messageShown_; }
  const std::string& GetPromptText() const { return prompt_; }
  ZqTextWidget* GetTextWidget() const { return text_; }
  ZqWidget* GetCloseButton() const { return close_; }

 private:
  void ShowText(const char* text, ZqColor color, bool redraw);
  // The look without a message: the learn prompt or an empty line.
  void ApplyStateLook();
  // Ends a message and shows a line of learn mode.
  void LeaveMessageForLearnLine(const char* text, ZqColor color);

  uint32_t state_ = kNormal;
  bool messageShown_ = false;
  std::string prompt_;
  ZqTextWidget* text_ = nullptr;
  ZqWidget* close_ = nullptr;
};
