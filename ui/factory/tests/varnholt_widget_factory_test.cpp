/*
 * Asks the factory for widgets by element kind, id and parent id, and checks the class, ranges and
 * starting state of what comes back. The fixture tests call the Create methods directly and hold
 * each built widget in a unique_ptr, because the factory hands over a raw pointer that its caller
 * must free. A null result means the factory has no widget of its own for that request. The last
 * test goes the whole way instead: it writes a skin file, loads a panel through the factory and
 * looks up the widgets inside it.
 */
#include "ui/factory/varnholt_widget_factory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "ui/widgets/k47_animation_widget.h"
#include "ui/widgets/k47_cab_widget.h"
#include "ui/widgets/k47_cycle_push_button.h"
#include "ui/widgets/k47_delay_note_tooltip.h"
#include "ui/widgets/k47_fill_slider_widget.h"
#include "ui/widgets/k47_meter_labels.h"
#include "ui/widgets/k47_meter_widget.h"
#include "ui/widgets/k47_midi_learn_toggle.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/k47_popup_panel_widget.h"
#include "ui/widgets/k47_radio_button_widget.h"
#include "ui/widgets/k47_render_disable_view.h"
#include "ui/widgets/k47_status_bar.h"
#include "ui/widgets/k47_tap_tempo_button.h"
#include "ui/widgets/k47_tree_widget.h"
#include "ui/widgets/k47_tuner_needle.h"
#include "ui/widgets/k47_tuner_note.h"
#include "ui/widgets/k47_tuner_note_deviation.h"
#include "ui/widgets/k47_tuner_strobe.h"
#include "ui/widgets/k47_view_selector.h"

namespace {

// The array reference of five chars admits only a four-character literal with its terminator, so
// an id of another length does not compile. The cast matches the signed ids that the Create
// methods take.
int32_t Id(const char (&text)[5]) {
  return static_cast<int32_t>(ZqFourCC(text));
}

class VarnholtWidgetFactoryTest : public ::testing::Test {
 protected:
  // These tests build from ids alone and load no panel, so the folder need not exist.
  VarnholtWidgetFactory factory_{QvString("/nonexistent")};
};

TEST_F(VarnholtWidgetFactoryTest, BuildsThePageAndCabinetPanels) {
  std::unique_ptr<ZqWidget> page(factory_.CreatePanel(Id("vwmx"), 0));
  auto* view = dynamic_cast<K47RenderDisableView*>(page.get());
  // The cast yields null both for a missing widget and for one of another class, so this one check
  // covers both. It has to be an ASSERT, since the lines after it dereference the pointer.
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->dimmed);
  EXPECT_EQ(view->GetId(), Id("vwmx"));
  EXPECT_EQ(view->disabledColor.a, 0x40);

  std::unique_ptr<ZqWidget> cab(factory_.CreatePanel(Id("CABI"), Id("vwpf")));
  auto* picture = dynamic_cast<K47CabWidget*>(cab.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsMicDragActive());
  EXPECT_EQ(picture->GetOverlayOpacity(), 1.0f);
}

TEST_F(VarnholtWidgetFactoryTest, BuildsThePopupFrameAndTheDelayNotes) {
  std::unique_ptr<ZqWidget> popup(factory_.CreatePanel(Id("popu"), 0));
  auto* frame = dynamic_cast<K47PopupPanelWidget*>(popup.get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetArrowSize(), 0);
  EXPECT_EQ(frame->GetContent(), nullptr);
  // Two ids lead to the same class here, so both are tried.
  for (int32_t id : {Id("PLNO"), Id("PRNO")}) {
    std::unique_ptr<ZqWidget> note(factory_.CreatePanel(id, 0));
    EXPECT_NE(dynamic_cast<K47DelayNoteTooltip*>(note.get()), nullptr);
  }
}

TEST_F(VarnholtWidgetFactoryTest, BuildsTheButtonsSelectorAndSliders) {
  std::unique_ptr<ZqWidget> cycle(factory_.CreatePushButton(Id("CYCL"), 0));
  EXPECT_NE(dynamic_cast<K47CyclePushButton*>(cycle.get()), nullptr);
  std::unique_ptr<ZqWidget> page(factory_.CreateRadioButton(Id("nrt3"), Id("nvrd")));
  EXPECT_NE(dynamic_cast<K47RadioButtonWidget*>(page.get()), nullptr);
  std::unique_ptr<ZqWidget> selector(factory_.CreateRadioGroup(Id("nvrd"), 0));
  EXPECT_NE(dynamic_cast<K47ViewSelector*>(selector.get()), nullptr);

  // One slider class serves both ids, and the id decides where the fill begins: "cpin" fills from
  // the value 0, "dcsl" from the lower end, marked by kFromMinimum.
  std::unique_ptr<ZqWidget> pan(factory_.CreateSlider(Id("cpin"), 0));
  auto* fromZero = dynamic_cast<K47FillSliderWidget*>(pan.get());
  ASSERT_NE(fromZero, nullptr);
  EXPECT_EQ(fromZero->GetFillOrigin(), 0);
  std::unique_ptr<ZqWidget> decay(factory_.CreateSlider(Id("dcsl"), 0));
  auto* fromMinimum = dynamic_cast<K47FillSliderWidget*>(decay.get());
  ASSERT_NE(fromMinimum, nullptr);
  EXPECT_EQ(fromMinimum->GetFillOrigin(), K47FillSliderWidget::kFromMinimum);
  EXPECT_EQ(fromMinimum->fillColor.r, 0x46);
}

TEST_F(VarnholtWidgetFactoryTest, BuildsTheMetersWithTheZoneOnlyOnTheInput) {
  std::unique_ptr<ZqWidget> input(factory_.CreatePanel(Id("imtr"), Id("iobp")));
  auto* in = dynamic_cast<K47MeterWidget*>(input.get());
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->GetId(), Id("imtr"));
  EXPECT_EQ(in->GetChannelCount(), 2u);
  EXPECT_EQ(in->disabledColor.a, 0x40);
  ASSERT_NE(in->GetLabels(), nullptr);
  // The zone is what tells the two meters apart: both are K47MeterWidget, but the labels of "imtr"
  // have a zone rectangle and those of "omtr" an empty one.
  EXPECT_FALSE(in->GetLabels()->ZoneRect().IsEmpty());
  std::unique_ptr<ZqWidget> output(factory_.CreatePanel(Id("omtr"), 0));
  auto* out = dynamic_cast<K47MeterWidget*>(output.get());
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->GetLabels()->ZoneRect().IsEmpty());
}

TEST_F(VarnholtWidgetFactoryTest, BuildsTheStatusBar) {
  std::unique_ptr<ZqWidget> widget(factory_.CreatePanel(Id("stsb"), Id("main")));
  auto* bar = dynamic_cast<K47StatusBar*>(widget.get());
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsMessageShown());
  EXPECT_EQ(bar->GetPromptText(), "");
  // The kind counts as well as the id: "stsb" gives the status bar when asked for as a panel and
  // null when asked for as a status bar element.
  EXPECT_EQ(factory_.CreateStatusBar(Id("stsb"), 0), nullptr) << "the status bar element kind is not the product's";
}

TEST_F(VarnholtWidgetFactoryTest, TheNeedlesMiddleIsAPlainPanelOnlyInsideTheNeedle) {
  std::unique_ptr<ZqWidget> middle(factory_.CreateCustom(Id("TMID"), Id("NEDL")));
  ASSERT_NE(middle, nullptr);
  // An exact type comparison is needed, because a dynamic_cast to ZqPanelWidget would also accept
  // classes derived from it. The ASSERT before it matters too: typeid on a dereferenced null
  // pointer throws.
  EXPECT_EQ(typeid(*middle), typeid(ZqPanelWidget));
  // Same kind and id, but without the needle as parent the request gets null.
  EXPECT_EQ(factory_.CreateCustom(Id("TMID"), 0), nullptr);
}

TEST_F(VarnholtWidgetFactoryTest, BuildsTheTunerDisplaysWithTheirRangesInsideTheTuner) {
  struct Display {
    int32_t id;
    int32_t minimum, maximum;
  };
  // Each row gives an id and the range its widget must start with. The starting value 0 lies
  // inside all three ranges, also in -1 to 11. On a failure the id is printed as a plain integer,
  // not as its four letters.
  for (const Display& d : {Display{Id("NEDL"), -500, 500}, Display{Id("NOTE"), -1, 11}, Display{Id("STRB"), -500, 500}}) {
    std::unique_ptr<ZqWidget> widget(factory_.CreatePanel(d.id, Id("TUNR")));
    ASSERT_NE(widget, nullptr) << d.id;
    EXPECT_EQ(widget->GetMinimum(), d.minimum) << d.id;
    EXPECT_EQ(widget->GetMaximum(), d.maximum) << d.id;
    EXPECT_EQ(widget->GetValue(), 0) << d.id;
    // The static_cast is unchecked and relies on each display deriving from ZqPanelWidget, so a
    // row added above must keep to that. The concrete classes are checked after the loop.
    EXPECT_EQ(static_cast<ZqPanelWidget*>(widget.get())->disabledColor.a, 0x40) << d.id;
  }
  std::unique_ptr<ZqWidget> needle(factory_.CreatePanel(Id("NEDL"), Id("TUNR")));
  EXPECT_NE(dynamic_cast<K47TunerNeedle*>(needle.get()), nullptr);
  std::unique_ptr<ZqWidget> note(factory_.CreatePanel(Id("NOTE"), Id("TUNR")));
  EXPECT_NE(dynamic_cast<K47TunerNote*>(note.get()), nullptr);
  std::unique_ptr<ZqWidget> strobe(factory_.CreatePanel(Id("STRB"), Id("TUNR")));
  EXPECT_NE(dynamic_cast<K47TunerStrobe*>(strobe.get()), nullptr);

  // Both sides of the note display are one class with different ranges. "FLAT" covers -500 to 0
  // and "SHRP" 0 to 500, so together they span the -500 to 500 of the needle and meet at 0.
  std::unique_ptr<ZqWidget> flat(factory_.CreateCustom(Id("FLAT"), Id("NOTE")));
  auto* flatSide = dynamic_cast<K47TunerNoteDeviation*>(flat.get());
  ASSERT_NE(flatSide, nullptr);
  EXPECT_EQ(flatSide->GetMinimum(), -500);
  EXPECT_EQ(flatSide->GetMaximum(), 0);
  std::unique_ptr<ZqWidget> sharp(factory_.CreateCustom(Id("SHRP"), Id("NOTE")));
  auto* sharpSide = dynamic_cast<K47TunerNoteDeviation*>(sharp.get());
  ASSERT_NE(sharpSide, nullptr);
  EXPECT_EQ(sharpSide->GetMinimum(), 0);
  EXPECT_EQ(sharpSide->GetMaximum(), 500);
  EXPECT_EQ(factory_.CreateCustom(Id("FLAT"), 0), nullptr);
}

TEST_F(VarnholtWidgetFactoryTest, BuildsTheTapButtonAndEveryTreeAsTheProducts) {
  std::unique_ptr<ZqWidget> tap(factory_.CreatePushButton(Id("TAPB"), Id("BPMW")));
  auto* button = dynamic_cast<K47TapTempoButton*>(tap.get());
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->HasFlags(0x10));
  // The estimator's limits are set at construction, and it starts with a count of 0.
  EXPECT_EQ(button->GetEstimator().GetMinimum(), 20.0f);
  EXPECT_EQ(button->GetEstimator().GetMaximum(), 240.0f);
  EXPECT_EQ(button->GetEstimator().GetCount(), 0u);
  // The id 0 stands for a tree without a product id: it must still come out as the product's tree,
  // unlike the other kinds, where an unlisted id gives null.
  for (int32_t id : {Id("pstr"), Id("irtr"), 0}) {
    std::unique_ptr<ZqWidget> tree(factory_.CreateTree(id, 0));
    EXPECT_NE(dynamic_cast<K47TreeWidget*>(tree.get()), nullptr);
  }
}

TEST_F(VarnholtWidgetFactoryTest, BuildsTheLearnSlotsTheLearnSwitchAndTheAnimation) {
  for (int32_t id : {Id("ML01"), Id("ML12"), Id("ML25")}) {
    std::unique_ptr<ZqWidget> slot(factory_.CreateToggle(id, Id("MIDI")));
    auto* learn = dynamic_cast<K47MidiLearnWidget*>(slot.get());
    ASSERT_NE(learn, nullptr);
    // The slots share one class, so the id each one keeps is what distinguishes them.
    EXPECT_EQ(learn->GetId(), id);
    EXPECT_FALSE(learn->HasAssignment());
  }
  std::unique_ptr<ZqWidget> learnMode(factory_.CreateToggle(Id("mlrn"), 0));
  auto* toggle = dynamic_cast<K47MidiLearnToggle*>(learnMode.get());
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->HasLearningMarker());
  std::unique_ptr<ZqWidget> throbber(factory_.CreateImage(Id("thrb"), 0));
  auto* animation = dynamic_cast<K47AnimationWidget*>(throbber.get());
  ASSERT_NE(animation, nullptr);
  EXPECT_FALSE(animation->IsAnimating());
  EXPECT_EQ(animation->GetLastStepTime(), 0u);
  EXPECT_TRUE(animation->HasFlags(kZqFlagPressGestures));
  // Next to the runs, the ordinary toggle stays the skin engine's.
  EXPECT_EQ(factory_.CreateToggle(Id("ML26"), 0), nullptr);
}

TEST_F(VarnholtWidgetFactoryTest, RowsWhoseWidgetsComeLaterBuildNothingYet) {
  // Null is the expected answer for this id at present. Once the factory builds a widget for it,
  // this expectation has to change with it.
  EXPECT_EQ(factory_.CreateImage(Id("CHSL"), 0), nullptr);
}

TEST_F(VarnholtWidgetFactoryTest, TheKnobSlotAsksTheVariantsHook) {
  EXPECT_EQ(factory_.CreateKnob(Id("POSI"), 0), nullptr);
  // The hook is a plain function pointer, so the lambda may not capture anything. A static local
  // can be used without capture, which is how the id gets out.
  static int32_t askedId;
  factory_.SetKnobHook([](int32_t id, int32_t) -> ZqWidget* {
    askedId = id;
    return new ZqPanelWidget(id);
  });
  // The same request that gave null before the hook was set now returns the hook's widget, and the
  // unique_ptr takes it over.
  std::unique_ptr<ZqWidget> knob(factory_.CreateKnob(Id("POSI"), 0));
  EXPECT_NE(knob, nullptr);
  EXPECT_EQ(askedId, Id("POSI"));
}

TEST(VarnholtWidgetFactoryPanel, APanelLoadedThroughTheFactoryGetsTheProductsWidgets) {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal. Afterwards it holds the real folder name used below.
  char folder[] = "/tmp/iw_ui_factory_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/app-main.xml";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // "NEDL" occurs twice on purpose, once directly in "vwpf" and once in "TUNR", since the parent
  // decides what it becomes. The checks below look at the one in "vwpf".
  std::fputs(
      "<skin><panl id=\"vwpf\"><sldr id=\"thsl\"/><panl id=\"NEDL\"/></panl>"
      "<panl id=\"TUNR\"><panl id=\"NEDL\"><cust id=\"TMID\"/></panl></panl></skin>",
      f);
  std::fclose(f);

  VarnholtWidgetFactory factory{QvString(folder)};
  factory.SetSkinLoader(&QvTestLoadSkin);
  ZqPanelWidget parent(Id("host"));
  // Starting at -1 makes the check for 0 prove that LoadPanel wrote a result.
  int32_t error = -1;
  ZqWidget* first = factory.LoadPanel("app-main.xml", &parent, &error);
  EXPECT_EQ(error, 0);
  ASSERT_NE(first, nullptr);
  // The returned widget is the first panel of the file, "vwpf", and its class shows that the
  // loader went through the factory.
  EXPECT_NE(dynamic_cast<K47RenderDisableView*>(first), nullptr);
  EXPECT_NE(dynamic_cast<K47FillSliderWidget*>(first->FindWidgetById(Id("thsl"))), nullptr);
  // At the top of a page the needle is a plain panel.
  ZqWidget* plainNeedle = first->FindWidgetById(Id("NEDL"));
  ASSERT_NE(plainNeedle, nullptr);
  EXPECT_EQ(typeid(*plainNeedle), typeid(ZqPanelWidget));
  // rmdir removes only an empty folder, so the file has to go first.
  unlink(path.c_str());
  rmdir(folder);
}

}  // namespace
