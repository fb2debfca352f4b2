// K47TreeWidget: the product's trees (every tree of its skins). A press
// anywhere on a folder's row opens or closes the folder, not only on its
// expander; a click on the item that was already selected sends 'dope', so
// that the preset browser can reload an edited preset.
#pragma once

#include "gui/widgets/zq_tree_widget.h"

class K47TreeWidget : public ZqTreeWidget {
 public:
  // data: none.
  static constexpr ZqNotifyCode kClickedSelected = ZqFourCC("dope");

  explicit K47TreeWidget(int32_t id);

  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;

 private:
  // The item under the press when it was selected before it.
  TREEITEM* pressedSelected_ = nullptr;
};
