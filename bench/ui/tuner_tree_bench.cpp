// The product widgets' share of two editor jobs: one tuner refresh (note,
// both indicators and the needle, under a root widget, the reading changing
// every time) and filling the preset tree with 2,000 presets in 20 folders
// (emptied again each round, as a rescan does).
#include <benchmark/benchmark.h>

#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/widgets/k47_tree_widget.h"
#include "ui/widgets/k47_tuner_needle.h"
#include "ui/widgets/k47_tuner_note.h"
#include "ui/widgets/k47_tuner_note_deviation.h"

namespace {

// The array reference takes exactly four characters and the terminator, so a literal of any other
// length does not compile.
int32_t Id(const char (&text)[5]) { return static_cast<int32_t>(ZqFourCC(text)); }
constexpr ZqColor kClear{0, 0, 0, 0};
constexpr ZqNotifyCode kSet = ZqFourCC("!pvc");

void BM_TunerRefresh(benchmark::State& state) {
  ZqRootWidget root(nullptr, 360, 220);
  auto* tuner = new ZqPanelWidget(Id("TUNR"), ZqRect(10, 10, 350, 170), kClear);
  root.AddChild(tuner, false);
  auto* note = new K47TunerNote(Id("NOTE"));
  note->SetBounds(ZqRect(130, 4, 210, 64), false);
  tuner->AddChild(note, false);
  note->AddChild(new ZqTextWidget(Id("TEXT"), ZqRect(0, 0, 80, 60), ZqFont(), 40, ZqColor(255, 255, 255), kClear), false);
  note->AddChild(new ZqTextWidget(Id("iFLT"), ZqRect(62, 4, 78, 24), ZqFont(), 16, ZqColor(255, 255, 255), kClear), false);
  auto* flat = new K47TunerNoteDeviation(Id("FLAT"), true);
  flat->SetBounds(ZqRect(0, 44, 24, 58), false);
  note->AddChild(flat, false);
  auto* sharp = new K47TunerNoteDeviation(Id("SHRP"), false);
  sharp->SetBounds(ZqRect(56, 44, 80, 58), false);
  note->AddChild(sharp, false);
  auto* needle = new K47TunerNeedle(Id("NEDL"));
  needle->SetBounds(ZqRect(10, 70, 330, 156), false);
  tuner->AddChild(needle, false);
  // The needle is 320 wide (330 - 10), and both children centre on 160: 158 to 162 here, 152 to
  // 168 below.
  needle->AddChild(new ZqPanelWidget(Id("TNDL"), ZqRect(158, 0, 162, 86), ZqColor(184, 154, 97)), false);
  needle->AddChild(new ZqPanelWidget(Id("TMID"), ZqRect(152, 70, 168, 86), kClear), false);
  // Sent after the last AddChild, so the whole tree is in place when the event goes out.
  root.BroadcastWindowEvent(kZqWindowEventSkinBuilt);
  int32_t reading = 0;
  for (auto _ : state) {
    const int32_t n = reading % 12;
    // Spreads the readings over -500 to 500 in steps of 37 that wrap: reading 0 gives -500, 1
    // gives -463, 27 gives 499 and 28 gives -465. As 37 and 1001 share no factor, all 1001 values
    // come up before one repeats.
    const int32_t d = (reading * 37) % 1001 - 500;
    note->SetValue(n, kSet, true);
    // The two visible ranges overlap from -20 to 20. Reading 13 gives -19 and shows both
    // indicators; -500 shows only flat, 499 only sharp.
    sharp->SetVisible(d >= -20, true);
    sharp->SetValue(d, kSet, true);
    flat->SetVisible(d <= 20, true);
    flat->SetValue(d, kSet, true);
    needle->SetValue(d, kSet, true);
    ++reading;
  }
  benchmark::DoNotOptimize(needle->GetValue());
}
BENCHMARK(BM_TunerRefresh);

void BM_FillPresetTree2000(benchmark::State& state) {
  ZqRootWidget root(nullptr, 400, 600);
  auto* tree = new K47TreeWidget(Id("pstr"));
  tree->SetBounds(ZqRect(0, 0, 300, 380), false);
  root.AddChild(tree, false);
  // Built ahead of the loop, so formatting the names is not timed; every folder reuses the same
  // 100.
  std::string names[100];
  for (int32_t i = 0; i < 100; ++i) names[i] = "Preset number " + std::to_string(i);
  for (auto _ : state) {
    // Ids restart each round and run on through folders and presets: folder f gets 101 * f and its
    // presets the next 100, so folder 19 is 1919 and the last preset 2019.
    int32_t id = 0;
    for (int32_t f = 0; f < 20; ++f) {
      ZqTreeWidget::TREEITEM* folder = tree->AddItem(nullptr, 0, "Folder", nullptr, 0, id++, nullptr, 5, false);
      for (int32_t p = 0; p < 100; ++p) tree->AddItem(folder, 0, names[p].c_str(), nullptr, 0, id++, nullptr, 0, false);
    }
    // One layout per round, after all 2,020 items are in.
    tree->UpdateLayout(true);
    benchmark::DoNotOptimize(tree->GetItemCount());
    // Inside the timed loop, so emptying counts towards the result. Without it the tree would grow
    // by 2,020 items a round and the ids would repeat.
    tree->RemoveAllItems(0);
  }
}
BENCHMARK(BM_FillPresetTree2000)->Unit(benchmark::kMillisecond);

}  // namespace
