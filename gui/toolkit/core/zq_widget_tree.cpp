// The widget tree: adding, removing and replacing children, walks and
// searches.
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

// Climbs the raw parent links, so scroll containers are met on the way, unlike in IsAncestorOf.
// The widget itself counts as well.
bool ZqWidget::IsSelfOrAbove(const ZqWidget* widget) const {
  for (const ZqWidget* w = this; w; w = w->data_->parent) {
    if (w == widget) return true;
  }
  return false;
}

bool ZqWidget::AddChild(ZqWidget* child, bool redraw) {
  if (!child) return false;
  // Adding a child a second time succeeds and changes nothing, not even its place. A child of
  // another parent is refused rather than moved, so it must be removed there first.
  if (IndexOfChild(child) >= 0) return true;
  if (child->GetParent()) return false;
  ZqWidget* outer = child->GetOuterWidget();
  // A widget holding itself or its own ancestor would make the tree a loop.
  if (IsSelfOrAbove(outer)) return false;

  // The array and the parent link both name the outer widget. GetParent and IndexOfChild rely on
  // the two agreeing, so they change together.
  data_->children->Add(outer);
  outer->data_->parent = this;
  if (ZqRootWidget* root = GetRoot()) {
    root->RegisterSubtreeTimers(outer, true);
    root->RebuildLayers();
  }
  outer->ApplyLayout(false);
  outer->ReloadImages();
  if (redraw) Invalidate();
  return true;
}

// Takes the child out without deleting it, and the entry stays usable afterwards. The root forgets
// the entry while it is still linked, but rebuilds the layers only once it is gone from the array,
// so that the rebuild meets the new tree.
bool ZqWidget::RemoveChild(ZqWidget* child, bool redraw) {
  const int32_t index = IndexOfChild(child);
  if (index < 0) return false;
  ZqWidget* entry = (*data_->children)[index];
  ZqRootWidget* root = GetRoot();
  // The entry is a wrapped child's scroll container: forgetting it covers
  // the container, its bars and the child.
  if (root) root->ForgetWidget(entry);
  data_->children->RemoveAt(index);
  entry->data_->parent = nullptr;
  if (root) root->RebuildLayers();
  if (redraw) Invalidate();
  return true;
}

bool ZqWidget::RemoveFromParent() {
  ZqWidget* parent = GetParent();
  return parent ? parent->RemoveChild(this, true) : false;
}

// Puts newChild in oldChild's place in the array, so the order of the siblings stays as it was.
// Returns 1 when replaced, 0 when there is nothing to do because newChild is already a child here,
// and -1 when refused: oldChild is not a child, newChild is null or has a parent, or the tree
// would become a loop.
int32_t ZqWidget::TakeEntry(ZqWidget* oldChild, ZqWidget* newChild) {
  if (oldChild == newChild || (newChild && IndexOfChild(newChild) >= 0)) return 0;
  const int32_t index = IndexOfChild(oldChild);
  if (index < 0 || !newChild || newChild->GetParent()) return -1;
  ZqWidget* newOuter = newChild->GetOuterWidget();
  if (IsSelfOrAbove(newOuter)) return -1;

  ZqWidget* oldEntry = (*data_->children)[index];
  ZqRootWidget* root = GetRoot();
  if (root) root->ForgetWidget(oldEntry);
  (*data_->children)[index] = newOuter;
  newOuter->data_->parent = this;
  oldEntry->data_->parent = nullptr;
  if (root) {
    root->RegisterSubtreeTimers(newOuter, true);
    root->RebuildLayers();
  }
  return 1;
}

bool ZqWidget::ReplaceChild(ZqWidget* oldChild, ZqWidget* newChild, bool redraw) {
  const int32_t taken = TakeEntry(oldChild, newChild);
  // Nothing to do counts as success, a refusal as failure.
  if (taken <= 0) return taken == 0;
  // The old entry is out of the tree by now but not deleted, so its bounds and layout can still be
  // read. They are copied before ApplyLayout, which has to work with the new values.
  newChild->SetBounds(oldChild->GetOuterWidget()->data_->bounds, false);
  newChild->CopyLayoutFrom(oldChild);
  ZqWidget* newOuter = newChild->GetOuterWidget();
  newOuter->ApplyLayout(false);
  newOuter->ReloadImages();
  if (redraw) Invalidate();
  return true;
}

// Like ReplaceChild, but newChild keeps its own bounds and layout, and no redraw is asked for.
bool ZqWidget::SwapChild(ZqWidget* oldChild, ZqWidget* newChild) {
  const int32_t taken = TakeEntry(oldChild, newChild);
  if (taken <= 0) return taken == 0;
  ZqWidget* newOuter = newChild->GetOuterWidget();
  newOuter->ApplyLayout(false);
  newOuter->ReloadImages();
  return true;
}

// Only unlinks the child: unlike RemoveChild it neither tells the root nor rebuilds layers nor
// redraws. It returns true even when child was not found.
bool ZqWidget::DetachChild(ZqWidget* child) {
  const int32_t index = IndexOfChild(child);
  if (index >= 0) {
    ZqWidget* entry = (*data_->children)[index];
    data_->children->RemoveAt(index);
    entry->data_->parent = nullptr;
  }
  return true;
}

// The front is the end of the array, where AddChild also puts new children. Moving a child there
// changes its place in focus traversal too, which follows the same order.
void ZqWidget::BringChildToFront(ZqWidget* child) {
  const int32_t index = IndexOfChild(child);
  if (index < 0) return;
  ZqWidget* entry = (*data_->children)[index];
  data_->children->RemoveAt(index);
  data_->children->Add(entry);
}

ZqWidget* ZqWidget::GetChild(int32_t index) const { return LookThrough(GetChildAt(index)); }

ZqWidget* ZqWidget::GetChildAt(int32_t index) const {
  // An index out of range gives null, and the sibling and tree walks count on it to stop at either
  // end.
  if (index < 0 || index >= data_->children->Count()) return nullptr;
  return (*data_->children)[index];
}

int32_t ZqWidget::GetChildCount() const { return data_->children->Count(); }

int32_t ZqWidget::IndexOfChild(const ZqWidget* child) const {
  if (!child) return -1;
  // A child stands in the array as its outer widget.
  const ZqWidget* outer = child->GetOuterWidget();
  const ZqWidgetArray& children = *data_->children;
  for (int32_t i = 0; i < children.Count(); ++i) {
    // The second test refuses a scroll container passed as the child: it stands in the array, but
    // looking through it gives the widget it wraps.
    if (children[i] == outer && LookThrough(children[i]) == child) return i;
  }
  return -1;
}

int32_t ZqWidget::IndexOfDirectChild(const ZqWidget* entry) const {
  const ZqWidgetArray& children = *data_->children;
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children[i] == entry) return i;
  }
  return -1;
}

ZqWidget* ZqWidget::GetParent() const { return GetOuterWidget()->data_->parent; }

ZqWidget* ZqWidget::GetDirectParent() const { return data_->parent; }

ZqWidget* ZqWidget::GetPrevSibling() const {
  const ZqWidget* parent = GetParent();
  if (!parent) return nullptr;
  // For the first child the index is -1, and if the widget is not found it is -2; GetChild answers
  // null to both.
  return parent->GetChild(parent->IndexOfDirectChild(GetOuterWidget()) - 1);
}

ZqWidget* ZqWidget::GetNextSibling() const {
  const ZqWidget* parent = GetParent();
  if (!parent) return nullptr;
  const int32_t index = parent->IndexOfDirectChild(GetOuterWidget());
  // Without this test a widget that is not found, at -1, would get child 0 as its next sibling.
  return index < 0 ? nullptr : parent->GetChild(index + 1);
}

bool ZqWidget::IsAncestorOf(const ZqWidget* widget) const {
  if (!widget) return false;
  for (const ZqWidget* p = widget->GetParent(); p; p = p->GetParent()) {
    if (p == this) return true;
  }
  return false;
}

// Searches depth first below this widget, which is not itself compared, and returns the first
// match when ids repeat. A scroll container's own id is not compared either, since each entry is
// looked through.
ZqWidget* ZqWidget::FindWidgetById(int32_t id) const {
  const ZqWidgetArray& children = *data_->children;
  for (ZqWidget* entry : children) {
    ZqWidget* child = LookThrough(entry);
    if (!child) continue;
    if (child->data_->id == id) return child;
    if (child->data_->children->IsEmpty()) continue;
    if (ZqWidget* found = child->FindWidgetById(id)) return found;
  }
  return nullptr;
}

// Climbs to the top of the tree and identifies it by id before casting. A widget in a tree that
// hangs under neither a root nor a UI layer gets null, so callers must check.
ZqRootWidget* ZqWidget::GetRoot() const {
  const ZqWidget* top = this;
  while (const ZqWidget* parent = top->GetParent()) top = parent;
  if (top->data_->id != kZqIdRoot) {
    // A layer stands beside the root's tree, not in it.
    const auto* layer = top->data_->id == kZqIdUILayer ? dynamic_cast<const ZqUILayerRootWidget*>(top) : nullptr;
    return layer ? layer->GetRootWidget() : nullptr;
  }
  // While a root is torn down its widget base no longer counts as a root,
  // so that the children it deletes find none.
  return dynamic_cast<ZqRootWidget*>(const_cast<ZqWidget*>(top));
}

ZqWidget* ZqWidget::GetOuterWidget() const {
  return data_->scrollContainer ? data_->scrollContainer : const_cast<ZqWidget*>(this);
}

ZqWidget* ZqWidget::GetInnerWidget() const { return LookThrough(const_cast<ZqWidget*>(this)); }

// GetRoot knows the top widget by its id. Giving a root or a UI layer another id would leave its
// whole tree without a root.
void ZqWidget::SetId(int32_t id) { data_->id = id; }

int32_t ZqWidget::GetId() const { return data_->id; }
