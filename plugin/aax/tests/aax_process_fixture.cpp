/*
 * Builds and drives one process object for the tests: Make creates the controller and the process,
 * Render passes buffers through the render entry, and Destroy undoes it. The helpers for values,
 * controllers and bypass reach the processor directly and take its lock around the access. Time
 * comes from a test clock that stands still except when Make moves it on. Helpers that use the
 * processor need a Make that produced one.
 */
#include "aax_process_fixture.h"

#include <atomic>
#include <cmath>

#include "platform/aax/mock_host/render_session.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"

// The record a module would compile in; this program is the module here.
const QvModuleRecord* QvThisModuleRecord() {
  // Static storage keeps the returned pointer valid for the whole run.
  static constexpr QvModuleRecord record{"Vorn", {1, 0, 0, 0}, "Ironwake: Vorn", nullptr, nullptr, nullptr};
  return &record;
}

namespace aaxtest {

namespace {

std::atomic<uint32_t> g_now{1000};
uint32_t TestClock() {
  return g_now.load();
}

}  // namespace

uint32_t RowOfKind(QvPluginProcessor2& p, int32_t kind) {
  for (uint32_t k = 0; k < p.GetParameterCount(); ++k) {
    if (p.GetParamRow(k)->defaultValue.type == kind) return k;
  }
  // The failure does not stop the test, so a valid-looking row 0 is returned and the caller
  // carries on with it.
  ADD_FAILURE() << "no row of kind " << kind;
  return 0;
}

Buffers::Buffers(uint32_t frames, uint32_t inputs, uint32_t outputs)
    : in(inputs, std::vector<float>(frames)), out(outputs, std::vector<float>(frames)) {
  // These pointers refer to the vectors' storage, so the channels must not be resized beyond their
  // frame count afterwards.
  for (auto& c : in) inPointers.push_back(c.data());
  for (auto& c : out) outPointers.push_back(c.data());
  Fill();
}

void Buffers::Fill(uint32_t offset) {
  // Each channel is shifted by its number in radians, which keeps left and right different and
  // lets a test notice swapped channels.
  for (size_t c = 0; c < in.size(); ++c) {
    for (size_t i = 0; i < in[c].size(); ++i)
      in[c][i] = 0.3f * std::sin(0.031f * static_cast<float>(offset + i) + static_cast<float>(c));
  }
}

void AaxProcessTest::SetUp() {
  g_qvCoreClock.store(&TestClock);
}

void AaxProcessTest::TearDown() {
  Destroy();
}

AAX_Result AaxProcessTest::Make(uint32_t inputs, uint32_t outputs, float rate) {
  // The old process must go before the controller it was initialised with is replaced.
  Destroy();
  controller = std::make_unique<aaxhost::HostController>(rate, aaxhost::StemOf(inputs), aaxhost::StemOf(outputs));
  process = static_cast<K47AAXProcess*>(K47AAXProcess::Create());
  const AAX_Result r = process->Initialize(controller.get(), &transport);
  // Past the time the processor refuses the host's echoes of its start.
  g_now.fetch_add(1000);
  // A refused channel count leaves no processor, so the pointer is checked.
  if (process->GetProcessor() != nullptr) process->GetProcessor()->SetRunControlInRender(true);
  return r;
}

void AaxProcessTest::Destroy() {
  if (process == nullptr) return;
  process->Uninitialize();
  delete process;
  process = nullptr;
}

void AaxProcessTest::Render(Buffers& buffers) {
  int32_t frames = static_cast<int32_t>(buffers.in[0].size());
  Render(buffers, &frames);
}

void AaxProcessTest::Render(Buffers& buffers, int32_t* frames) {
  AAX_SInstrumentRenderInfo info{buffers.inPointers.data(), buffers.outPointers.data(), frames, &midi};
  process->RenderEntry(&info);
}

uint32_t AaxProcessTest::HostIndex(uint32_t pluginId) {
  for (uint32_t k = 0; k < Processor().GetParameterCount(); ++k) {
    if (Processor().GetParamRow(k)->id == pluginId) return k;
  }
  ADD_FAILURE() << "no host row for " << pluginId;
  return 0;
}

void AaxProcessTest::Assign(uint32_t pluginId, uint8_t controller) {
  Processor().Lock();
  Processor().SetMidiAssign(pluginId, controller);
  Processor().Unlock();
}

TorsaCore_Param_Value AaxProcessTest::Value(uint32_t pluginId) {
  TorsaCore_Param_Value v{};
  Processor().Lock();
  Processor().GetParameter(pluginId, &v);
  Processor().Unlock();
  return v;
}

void AaxProcessTest::SetBypass(bool on) {
  const TorsaCore_Param_Value v = QvBoolValue(on);
  Processor().Lock();
  Processor().SetParameter(kQvIdMasterBypass, &v, kQvChangeNoHistory);
  Processor().Unlock();
}

}  // namespace aaxtest
