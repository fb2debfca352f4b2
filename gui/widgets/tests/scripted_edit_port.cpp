/*
 * Stands in for a port's line editor: BeginTextEdit takes a field, Type feeds it text, and Finish
 * or EndTextEdit lets it go.
 */
#include "gui/widgets/tests/scripted_edit_port.h"

#include "gui/toolkit/core/zq_event_types.h"

bool ScriptedEditPort::BeginTextEdit(ZqTextEditTarget* target) {
  if (decline) return false;
  // An editor still open is finished first, so the earlier field gets its EndEdit before field is
  // overwritten.
  if (field) Finish(kFocusLost);
  field = target;
  look = ZqTextEditLook();
  target->GetTextEditLook(&look);
  text = look.text;
  textEditActive = true;
  ++begun;
  return true;
}

void ScriptedEditPort::EndTextEdit() {
  ZqTestWindowPort::EndTextEdit();
  ZqTextEditTarget* target = field;
  field = nullptr;
  if (target) target->EndEdit(2);
}

void ScriptedEditPort::Type(const std::string& typed) {
  if (!field) return;
  for (char c : typed) {
    text.push_back(c);
    field->SetEditedText(text.c_str());
  }
}

void ScriptedEditPort::Finish(End end) {
  ZqTextEditTarget* target = field;
  if (!target) return;
  // Cleared before the callbacks, so a target that opens a new edit from them is not finished a
  // second time.
  field = nullptr;
  textEditActive = false;
  const bool enter = end == kReturn;
  const bool discard = look.wantsReturn && !enter && !target->GetKeepActiveText();
  if (!discard) target->CommitText(text.c_str());
  target->EndEdit(enter ? 0 : 1);
  if (end == kTab) Root().HandleKey(kZqKeyEventDown, kZqKeyTab, 0);
  if (end == kShiftTab) Root().HandleKey(kZqKeyEventDown, kZqKeyTab, 0x1);
}
