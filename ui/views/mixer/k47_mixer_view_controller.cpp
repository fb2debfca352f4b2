/*
 * Builds the mixer page's child controllers and owns the hand-over of the scanned IR folder tree
 * from the librarian to the channel pickers. The constructor starts the scan; its result is taken
 * either when the page appears or when the finish event arrives, whichever sees a newer stamp
 * first. Pickers hold raw pointers into that tree, so they are emptied before it is replaced or
 * released. Children are told to appear, or given an event, only after the new tree is in place.
 */
#include "ui/views/mixer/k47_mixer_view_controller.h"

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/widgets/zq_tree_widget.h"
#include "plugin/core/librarian/librarian_file_node.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/tables/k47_fixed_tables.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"
#include "ui/views/cabinet/k47_view_edits.h"
#include "ui/views/mixer/k47_cab_mixer_channel_view_controller.h"
#include "ui/views/mixer/k47_ir_select_view_controller.h"
#include "ui/widgets/k47_render_disable_view.h"

namespace {

constexpr uint32_t kRoomGroup = 0x900;
constexpr uint32_t kEqGroup = 0xA00;

// The array reference admits only literals of four characters plus the NUL, so an id of the wrong
// length does not compile.
ZqWidget* FindIn(ZqWidget* page, const char (&id)[5]) {
  return page ? page->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))) : nullptr;
}

}  // namespace

K47MixerViewController::K47MixerViewController(QvApp* app, ZqWidget* widget,
                                               QvVarnholtLibrarianWorker* librarian)
    : QvViewController(app, widget, false), librarian_(librarian) {
  auto* product = dynamic_cast<QvVarnholtApp*>(app);
  if (librarian_ && product) librarian_->ScanFolder(product->GetUserIRPath());
  if (ZqWidget* cabv = FindIn(widget, "cabv")) {
    // Created before the strips because each strip is handed this pointer.
    cabView_ = new K47CabViewController(app, cabv);
    AddChild(cabView_);
  }
  const uint32_t stripIds[2] = {ZqFourCC("ch_1"), ZqFourCC("ch_2")};
  for (int32_t channel = 0; channel < 2; ++channel) {
    ZqWidget* strip = widget ? widget->FindWidgetById(static_cast<int32_t>(stripIds[channel])) : nullptr;
    // A page without this strip leaves its entry unset, which is why the loops over strips_ test
    // for null.
    if (!strip) continue;
    const K47FixedTable rows = K47MixerChannelRows(channel);
    strips_[channel] = new K47CabMixerChannelViewController(app, cabView_, this, strip, channel, rows.rows);
    AddChild(strips_[channel]);
  }
  struct Section {
    uint32_t id;
    uint32_t group;
    K47FixedTable rows;
    K47ParamViewController** slot;
  };
  // Each row names the panel, its parameter group, its control table and the member that receives
  // the controller, so one loop builds all three. A panel absent from the page is skipped.
  const Section sections[] = {
      {ZqFourCC("rvbs"), kRoomGroup, K47RoomRows(), &room_},
      {ZqFourCC("eqbs"), kEqGroup, K47EqRows(), &eq_},
      {ZqFourCC("mxbs"), K47ParamViewController::kNoGroup, K47MasterRows(), &master_},
  };
  for (const Section& s : sections) {
    ZqWidget* panel = widget ? widget->FindWidgetById(static_cast<int32_t>(s.id)) : nullptr;
    if (!panel) continue;
    *s.slot =
        new K47ParamViewController(app, panel, s.group, s.rows.rows, static_cast<uint32_t>(s.rows.count));
    AddChild(*s.slot);
  }
}

// The order matters: picker items point at FileNodes, so they are removed while the nodes still
// exist, and only then is the scan result released.
K47MixerViewController::~K47MixerViewController() {
  for (K47CabMixerChannelViewController* strip : strips_) {
    K47IRSelectViewController* picker = strip ? strip->GetIRPicker() : nullptr;
    if (picker && picker->GetTree()) picker->GetTree()->RemoveAllItems(0);
  }
  if (librarian_) librarian_->ReleaseIRScanResult();
  irTree_ = nullptr;
}

void K47MixerViewController::AdoptIRScanResults(uint32_t stamp) {
  if (!librarian_) return;
  // No picker item may point into the tree about to be freed.
  for (K47CabMixerChannelViewController* strip : strips_) {
    K47IRSelectViewController* picker = strip ? strip->GetIRPicker() : nullptr;
    if (picker && picker->GetTree()) picker->GetTree()->RemoveAllItems(0);
  }
  FileNode* taken = nullptr;
  // When the result cannot be taken, adoptedStamp_ stays as it was, so the next appearance or
  // finish event with a newer stamp tries again. The pickers are empty by then and are refilled by
  // their own BuildTree.
  if (!librarian_->TryTakeIRScanResult(&taken)) return;
  irTree_ = taken;
  adoptedStamp_ = stamp;
}

void K47MixerViewController::SetVeiled(bool off) {
  auto* page = dynamic_cast<K47RenderDisableView*>(GetWidget());
  // Returns early when nothing changes, which spares a repaint of the whole page.
  if (!page || page->dimmed == off) return;
  page->dimmed = off;
  page->Invalidate();
}

void K47MixerViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                 void* context) {
  QvViewController::HandleWidgetMessage(code, sender, data, context);
}

void K47MixerViewController::ViewWillAppear() {
  const uint32_t stamp = librarian_ ? librarian_->GetIRScanTime() : 0;
  // Without a librarian the stamp is 0, which is never above the unsigned adopted stamp, so
  // nothing is taken. Adoption comes before the children appear because a picker fills its tree
  // from irTree_ as it appears.
  if (adoptedStamp_ < stamp) AdoptIRScanResults(stamp);
  for (uint32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->ViewWillAppear();
  TorsaCore_Param_Value value{};
  QvVarnholtPluginEditor* editor = K47EditorOf(GetApp());
  if (editor && editor->GetParameter(static_cast<int32_t>(kSectionOnId), &value) >= 0) {
    // Type 1 carries a bool; any other type is read as an integer, with nonzero counting as true.
    SetVeiled(value.type == 1 ? value.value.b : value.value.i != 0);
  }
}

void K47MixerViewController::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvEventLibraryFinished &&
      event.payload.MemberConst("operation").ToInt32() == kQvLibrarianScanFolder) {
    const uint32_t time = event.payload.MemberConst("time").ToUInt32();
    // A stamp that ViewWillAppear has already adopted is not newer, so the same scan is not taken
    // twice and the pickers keep their items.
    if (time > adoptedStamp_) AdoptIRScanResults(time);
  } else if (event.code == kQvEventParameterFromUI &&
             event.payload.MemberConst("paramID").ToUInt32() == kSectionOnId) {
    SetVeiled(event.payload.MemberConst("value").ToBool());
  }
  // Passed on last, so that a picker handling the same finish event rebuilds from the tree just
  // adopted.
  QvViewController::HandleUIEvent(event);
}
