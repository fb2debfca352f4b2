#include "platform/vst3/sdk/edit_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/testing/component_handler.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/memory_stream.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using HostKit::RecordingComponentHandler;

class Controller : public EditController {
 public:
  using EditController::parameters_;
};

std::unique_ptr<Parameter> Range(ParamID id, const char16_t* title, double lo, double hi) {
  ParameterInfo info{};
  info.id = id;
  std::u16string(title).copy(info.title, 127);
  return std::make_unique<RangeParameter>(info, lo, hi);
}

class EditControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller->parameters_.addParameter(Range(3, u"Gain", -60.0, 12.0));
    controller->parameters_.addParameter(Range(1, u"Mix", 0.0, 100.0));
  }
  InterfacePtr<Controller> controller = InterfacePtr<Controller>::adopt(new Controller);
};

TEST_F(EditControllerTest, ListsParametersInTheOrderAdded) {
  ASSERT_EQ(controller->getParameterCount(), 2);
  ParameterInfo info{};
  ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
  EXPECT_EQ(info.id, 3u);
  EXPECT_EQ(std::u16string(info.title), u"Gain");
  ASSERT_EQ(controller->getParameterInfo(1, info), kResultOk);
  EXPECT_EQ(info.id, 1u);
  EXPECT_EQ(controller->getParameterInfo(2, info), kResultFalse);
  EXPECT_EQ(controller->getParameterInfo(-1, info), kResultFalse);
}

TEST_F(EditControllerTest, SetParamNormalizedClampsAndRefusesUnknownIds) {
  EXPECT_EQ(controller->setParamNormalized(3, 1.7), kResultOk);
  EXPECT_EQ(controller->getParamNormalized(3), 1.0);
  EXPECT_EQ(controller->setParamNormalized(3, -0.2), kResultOk);
  EXPECT_EQ(controller->getParamNormalized(3), 0.0);
  EXPECT_EQ(controller->setParamNormalized(99, 0.5), kResultFalse);
  EXPECT_EQ(controller->getParamNormalized(99), 0.0);
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(1, 0.25), 25.0);
  EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(3, -24.0), 0.5);
}

TEST_F(EditControllerTest, AddingAnIdAgainKeepsBothAndFindsTheLater) {
  controller->parameters_.addParameter(Range(3, u"Gain again", 0.0, 2.0));
  EXPECT_EQ(controller->getParameterCount(), 3);
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(3, 0.5), 1.0);
}

TEST_F(EditControllerTest, TextsGoThroughTheParameter) {
  String128 text{};
  EXPECT_EQ(controller->getParamStringByValue(1, 0.5, text), kResultOk);
  EXPECT_EQ(std::u16string(text), u"50.0000");
  EXPECT_EQ(controller->getParamStringByValue(42, 0.5, text), kResultFalse);
  ParamValue v = 0.0;
  char16_t entry[] = u"75";
  EXPECT_EQ(controller->getParamValueByString(1, entry, v), kResultOk);
  EXPECT_DOUBLE_EQ(v, 0.75);
}

TEST_F(EditControllerTest, EditsReachTheHandlerAndAreRefusedWithoutOne) {
  EXPECT_EQ(controller->beginEdit(3), kResultFalse);
  EXPECT_EQ(controller->performEdit(3, 0.5), kResultFalse);
  EXPECT_EQ(controller->endEdit(3), kResultFalse);
  EXPECT_EQ(controller->restartComponent(kParamValuesChanged), kResultFalse);

  auto handler = InterfacePtr<RecordingComponentHandler>::adopt(new RecordingComponentHandler);
  ASSERT_EQ(controller->setComponentHandler(handler.get()), kResultOk);
  EXPECT_EQ(controller->beginEdit(3), kResultOk);
  EXPECT_EQ(controller->performEdit(3, 0.5), kResultOk);
  EXPECT_EQ(controller->endEdit(3), kResultOk);
  EXPECT_EQ(controller->restartComponent(kParamValuesChanged), kResultOk);
  const auto calls = handler->calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].kind, RecordingComponentHandler::Kind::kPerformEdit);
  EXPECT_EQ(calls[1].value, 0.5);
  EXPECT_EQ(calls[3].flags, kParamValuesChanged);
}

TEST_F(EditControllerTest, KeepsNoStateOfItsOwnAndMakesNoView) {
  auto stream = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
  EXPECT_EQ(controller->setComponentState(stream.get()), kNotImplemented);
  EXPECT_EQ(controller->setState(stream.get()), kNotImplemented);
  EXPECT_EQ(controller->getState(stream.get()), kNotImplemented);
  EXPECT_EQ(controller->createView("editor"), nullptr);
}

TEST_F(EditControllerTest, TerminateDropsParametersAndHandler) {
  auto host = InterfacePtr<Hosting::HostApplication>::adopt(new Hosting::HostApplication);
  auto handler = InterfacePtr<RecordingComponentHandler>::adopt(new RecordingComponentHandler);
  ASSERT_EQ(controller->initialize(host.get()), kResultOk);
  controller->setComponentHandler(handler.get());
  EXPECT_EQ(controller->terminate(), kResultOk);
  EXPECT_EQ(controller->getParameterCount(), 0);
  EXPECT_EQ(controller->getComponentHandler(), nullptr);
  EXPECT_EQ(controller->beginEdit(3), kResultFalse);
  EXPECT_EQ(controller->getHostContext(), nullptr);
}

TEST_F(EditControllerTest, AnswersItsInterfaces) {
  for (const Uid* id : {&FUnknown::iid, &IPluginBase::iid, &IEditController::iid, &IConnectionPoint::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(controller->queryInterface(id->data(), &obj), kResultOk);
    static_cast<FUnknown*>(obj)->release();
  }
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(controller->queryInterface(IMidiMapping::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

}  // namespace
