// ZqTextEditWidget (type 'tedt'): a single text field. It draws its text
// itself; while the user types, the window port lays its line editor over
// the field and reports back through the ZqTextEditTarget calls. A secure
// field shows a fixed mask and never keeps what was typed; a keep-active
// field follows the text as it is typed. A placeholder shows while the
// field is empty.
#pragma once

#include <string>

#include "gui/toolkit/core/zq_text_edit_target.h"
#include "gui/widgets/zq_text_edit_codes.h"
#include "gui/widgets/zq_text_widget.h"

class ZqTextEditWidget : public ZqTextWidget, public ZqTextEditTarget {
 public:
  // Focusable, with the focus frame in the text colour.
  ZqTextEditWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize, ZqColor textColor,
                   ZqColor fillColor);
  ~ZqTextEditWidget() override;

  ZqWidget* Clone(bool deep) const override;
  // The options but wants-return, which belongs to where the field is used.
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnFocusChanged(bool gained, bool redraw) override;
  // Secure: only the mask is kept.
  void SetText(const char* text, bool redraw) override;
  // The live text of a keep-active field, else the shown text.
  const char* GetText() const override;

  // ---- The field's side of the port's editor ----

  ZqWidget* GetTextEditWidget() override { return this; }
  void GetTextEditLook(ZqTextEditLook* look) override;
  bool GetKeepActiveText() const override { return keepActiveText_ != 0; }
  // Opens the port's editor when the field is wholly in view; '!ec_' 4
  // when there is no port or it declines.
  virtual void BeginEdit();
  void CommitText(const char* text) override;
  void SetEditedText(const char* text) override;
  void EndEdit(int32_t reason) override;

  // Switching it clears the shown text.
  void SetSecure(bool secure);
  bool IsSecure() const { return secure_ != 0; }
  void SetKeepActiveText(bool keep);
  void SetActiveText(const char* text);
  void SetActivateOnFocus(bool on) { activateOnFocus_ = on ? 1 : 0; }
  bool GetActivateOnFocus() const { return activateOnFocus_ != 0; }
  void SetWantsReturn(bool wants) { wantsReturn_ = wants ? 1 : 0; }
  bool GetWantsReturn() const { return wantsReturn_ != 0; }
  // Shown while the text is empty, in the text's settings with its alpha
  // times opacity (held to 0..1); null or "" hides it.
  void SetPlaceholder(const char* text, float opacity);
  ZqTextItem& GetPlaceholderItem() { return placeholder_; }
  bool IsEditing() const { return editing_ != 0; }

 protected:
  // The mask for a non-empty text, cut to the maximum length; "" else.
  void ShowMask(const char* text, bool redraw);
  // Whether the widget lies wholly inside the content of every ancestor.
  bool IsWhollyInView() const;

 private:
  std::string activeText_;
  bool hasActiveText_ = false;
  uint8_t keepActiveText_ = 0;
  uint8_t secure_ = 0;
  uint8_t activateOnFocus_ = 0;
  uint8_t wantsReturn_ = 0;
  uint8_t placeholderShown_ = 0;
  ZqTextItem placeholder_;
  int32_t editing_ = 0;
};
