// The item widgets' place in the engine. The list box, tree, table and grid
// widget classes come into the toolkit on their own; each is wired in here
// by constructing it at bounds 0, 0, 1, 1 with the element's id. Until then
// these elements are built only when the delegate supplies the widget, and
// are skipped (with their child elements) otherwise, as a custom widget is.
#include "gui/toolkit/skin/zq_skin_construct.h"

ZqWidget* ZqS_NewListBox(int32_t) {
  return nullptr;
}
ZqWidget* ZqS_NewTree(int32_t) {
  return nullptr;
}
ZqWidget* ZqS_NewTable(int32_t) {
  return nullptr;
}
ZqWidget* ZqS_NewGrid(int32_t) {
  return nullptr;
}
