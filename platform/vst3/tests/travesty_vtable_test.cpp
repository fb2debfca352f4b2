// Each interface's method order, checked by calling an object made from our
// declarations through travesty's function tables: every slot must reach the
// method of the same name, with the arguments intact. Under C++ travesty's
// interface structs leave out the inherited FUnknown (and IPluginBase)
// slots, so the calls go through v3_cpp_obj, which skips them, or through
// the plain FUnknown table for the first three slots.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/connection_point.h"
#include "platform/vst3/edit_controller.h"
#include "platform/vst3/host_application.h"
#include "platform/vst3/plug_view.h"
#include "platform/vst3/plugin_factory.h"
#include "platform/vst3/run_loop.h"
#include "travesty/audio_processor.h"
#include "travesty/bstream.h"
#include "travesty/component.h"
#include "travesty/edit_controller.h"
#include "travesty/events.h"
#include "travesty/factory.h"
#include "travesty/host.h"
#include "travesty/message.h"
#include "travesty/view.h"

namespace {

using namespace Steinberg;

// Declared apart from its definition because GCC does not accept the attribute in this position on
// a definition. The numbers say that the pattern is parameter 1 and its arguments start at
// parameter 2, which lets the compiler check each call as it would a printf.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// Builds both the line a Probe method logs and the line a case expects. How %p and %g look is
// therefore the same on both sides, and the tests don't depend on how the C library prints a
// pointer.
std::string format(const char* pattern, ...) {
  // vsnprintf never writes past this size and always terminates, so a longer line would be cut at
  // 255 characters. The lines built here hold a method name and a few numbers or addresses, well
  // below that.
  char text[256];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  // Has to run before the function returns, as every va_start needs its va_end in the same
  // function.
  va_end(args);
  // Converted to a std::string on return, so the local buffer is copied before it goes away.
  return text;
}

// %p expects a void pointer, and no conversion takes place for arguments behind an ellipsis, so
// typed pointers are converted here first. It also makes character pointers print as addresses
// instead of tempting anyone to use %s. The conversion keeps the pointer value as it is, so an
// interface pointer is logged exactly as it arrived.
const void* address(const void* p) {
  return p;
}

// One object implementing every declared interface; each method writes its
// name and arguments to the log. Methods two interfaces share (initialize,
// setState, getParameterCount...) have one body, as in any implementation.
class Probe : public IPluginFactory3,
              public Vst::IComponent,
              public Vst::IAudioProcessor,
              public Vst::IEditController,
              public Vst::IMidiMapping,
              public Vst::IConnectionPoint,
              public Vst::IMessage,
              public Vst::IAttributeList,
              public Vst::IHostApplication,
              public Vst::IComponentHandler,
              public Vst::IParameterChanges,
              public Vst::IParamValueQueue,
              public Vst::IEventList,
              public IBStream,
              public IPlugView,
              public IPlugFrame,
              public IPlugViewContentScaleSupport,
              public Linux::IRunLoop,
              public Linux::IEventHandler,
              public Linux::ITimerHandler {
 public:
  // Grows in call order and is never cleared, so a probe serves a single case. It is public
  // because the test body reads it directly.
  std::vector<std::string> log;

  // The id is logged as an address, not decoded, and *obj is left untouched. The answer differs
  // from the usual 42 so that the caller can recognise it as V3_NO_INTERFACE. It pushes to the log
  // itself instead of going through note.
  tresult queryInterface(const TUID queried, void** obj) override {
    log.push_back(format("queryInterface(%p,%p)", address(queried), address(obj)));
    return kNoInterface;
  }
  // Counts nothing: 7 here and 6 from release are constants that tell the two slots apart. The
  // probe lives on the stack of the test, so release must not delete it.
  uint32 addRef() override { return note("addRef", 7); }
  uint32 release() override { return note("release", 6); }

  // IComponent and IEditController both inherit this method, and one override fills the slot in
  // both tables. IPluginBaseSlots therefore calls it once through each interface.
  tresult initialize(FUnknown* context) override { return note(format("initialize(%p)", address(context))); }
  tresult terminate() override { return note("terminate"); }

  tresult getFactoryInfo(PFactoryInfo* info) override { return note(format("getFactoryInfo(%p)", address(info))); }
  // The answer is an int, so note returns an int here instead of the default tresult.
  int32 countClasses() override { return note("countClasses", 3); }
  tresult getClassInfo(int32 index, PClassInfo* info) override {
    return note(format("getClassInfo(%d,%p)", index, address(info)));
  }
  // The factory's version takes FIDString ids and the host application's takes TUID ids, so the
  // two are separate overrides with one name. The log keeps them apart: this one is
  // createInstance, the other hostCreateInstance. Ids are logged as addresses because they are
  // bytes without a terminator, not text.
  tresult createInstance(FIDString cid, FIDString interfaceId, void** obj) override {
    return note(format("createInstance(%p,%p,%p)", address(cid), address(interfaceId), address(obj)));
  }
  tresult getClassInfo2(int32 index, PClassInfo2* info) override {
    return note(format("getClassInfo2(%d,%p)", index, address(info)));
  }
  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override {
    return note(format("getClassInfoUnicode(%d,%p)", index, address(info)));
  }
  tresult setHostContext(FUnknown* context) override { return note(format("setHostContext(%p)", address(context))); }

  tresult getControllerClassId(TUID classId) override {
    return note(format("getControllerClassId(%p)", address(classId)));
  }
  tresult setIoMode(Vst::IoMode mode) override { return note(format("setIoMode(%d)", mode)); }
  // 5 is returned to the caller as well as the line being logged, so the case checks the integer
  // result in addition to the arguments.
  int32 getBusCount(Vst::MediaType type, Vst::BusDirection dir) override {
    return note(format("getBusCount(%d,%d)", type, dir), 5);
  }
  // A C++ reference parameter is passed as an address, which is what lets travesty declare it as a
  // pointer. Logging &bus therefore gives the same value as the &info handed in by the case.
  tresult getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) override {
    return note(format("getBusInfo(%d,%d,%d,%p)", type, dir, index, address(&bus)));
  }
  tresult getRoutingInfo(Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo) override {
    return note(format("getRoutingInfo(%p,%p)", address(&inInfo), address(&outInfo)));
  }
  // TBool is smaller than an int and is promoted when passed to format, so %d prints it as 0 or 1.
  tresult activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state) override {
    return note(format("activateBus(%d,%d,%d,%d)", type, dir, index, state));
  }
  tresult setActive(TBool state) override { return note(format("setActive(%d)", state)); }
  // Another pair shared by the component and the controller. The cases pass different markers, 4
  // and 5 through the component and 7 and 8 through the controller.
  tresult setState(IBStream* state) override { return note(format("setState(%p)", address(state))); }
  tresult getState(IBStream* state) override { return note(format("getState(%p)", address(state))); }

  // The arrays are logged by address and their elements are not read. The counts are logged with
  // them, so arrays and counts swapped between inputs and outputs would change the line.
  tresult setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns, Vst::SpeakerArrangement* outputs,
                             int32 numOuts) override {
    return note(format("setBusArrangements(%p,%d,%p,%d)", address(inputs), numIns, address(outputs), numOuts));
  }
  tresult getBusArrangement(Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arrangement) override {
    return note(format("getBusArrangement(%d,%d,%p)", dir, index, address(&arrangement)));
  }
  tresult canProcessSampleSize(int32 symbolicSampleSize) override {
    return note(format("canProcessSampleSize(%d)", symbolicSampleSize));
  }
  // 11 here and 13 from getTailSamples separate two methods that share a signature and take no
  // arguments.
  uint32 getLatencySamples() override { return note("getLatencySamples", 11); }
  tresult setupProcessing(Vst::ProcessSetup& setup) override {
    return note(format("setupProcessing(%p)", address(&setup)));
  }
  tresult setProcessing(TBool state) override { return note(format("setProcessing(%d)", state)); }
  tresult process(Vst::ProcessData& data) override { return note(format("process(%p)", address(&data))); }
  uint32 getTailSamples() override { return note("getTailSamples", 13); }

  tresult setComponentState(IBStream* state) override {
    return note(format("setComponentState(%p)", address(state)));
  }
  // Shared by IEditController and IParameterChanges, so the same 17 comes back through two
  // different tables.
  int32 getParameterCount() override { return note("getParameterCount", 17); }
  tresult getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info) override {
    return note(format("getParameterInfo(%d,%p)", paramIndex, address(&info)));
  }
  // %u prints the id and %g the value, whose shortest form is what a case writes: 0.75 stays 0.75
  // and 2.0 becomes 2. The text buffer is an array parameter, hence a pointer, and nothing is
  // written to it.
  tresult getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized, Vst::String128 string) override {
    return note(format("getParamStringByValue(%u,%g,%p)", id, valueNormalized, address(string)));
  }
  tresult getParamValueByString(Vst::ParamID id, Vst::TChar* string, Vst::ParamValue& valueNormalized) override {
    return note(format("getParamValueByString(%u,%p,%p)", id, address(string), address(&valueNormalized)));
  }
  // The conversions and getParamNormalized answer 1.5, 0.25 and 0.125. A double holds these
  // exactly, so the cases can compare with EXPECT_EQ. Because the answer is a double, note is
  // instantiated for double as well.
  Vst::ParamValue normalizedParamToPlain(Vst::ParamID id, Vst::ParamValue valueNormalized) override {
    return note(format("normalizedParamToPlain(%u,%g)", id, valueNormalized), 1.5);
  }
  Vst::ParamValue plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue) override {
    return note(format("plainParamToNormalized(%u,%g)", id, plainValue), 0.25);
  }
  Vst::ParamValue getParamNormalized(Vst::ParamID id) override {
    return note(format("getParamNormalized(%u)", id), 0.125);
  }
  tresult setParamNormalized(Vst::ParamID id, Vst::ParamValue value) override {
    return note(format("setParamNormalized(%u,%g)", id, value));
  }
  tresult setComponentHandler(Vst::IComponentHandler* handler) override {
    return note(format("setComponentHandler(%p)", address(handler)));
  }
  // The name is logged as text, so a caller has to pass a terminated string and not null.
  IPlugView* createView(FIDString name) override {
    note(format("createView(%s)", name));
    // The conversion to IPlugView* moves the pointer to that base inside the probe. It is
    // generally not the address of the probe itself, so the case compares with a static_cast to
    // the same base.
    return this;
  }

  // Three integers of different roles and widths stand side by side. The channel is an int16 and
  // is promoted to int for %d.
  tresult getMidiControllerAssignment(int32 busIndex, int16 channel, Vst::CtrlNumber midiControllerNumber,
                                      Vst::ParamID& id) override {
    return note(format("getMidiControllerAssignment(%d,%d,%d,%p)", busIndex, channel, midiControllerNumber,
                       address(&id)));
  }

  tresult connect(Vst::IConnectionPoint* other) override { return note(format("connect(%p)", address(other))); }
  tresult disconnect(Vst::IConnectionPoint* other) override {
    return note(format("disconnect(%p)", address(other)));
  }
  tresult notify(Vst::IMessage* message) override { return note(format("notify(%p)", address(message))); }

  // Returns a literal, which stays valid after the call, so the case can compare its text.
  FIDString getMessageID() override {
    note("getMessageID");
    return "Notify_Probe";
  }
  // Returns nothing, so the log line is the only sign that this slot was reached.
  void setMessageID(FIDString id) override { note(format("setMessageID(%s)", id)); }
  Vst::IAttributeList* getAttributes() override {
    note("getAttributes");
    // Returned as the IAttributeList part of the probe, with the same pointer adjustment as in
    // createView.
    return this;
  }

  // int64 may be long or long long depending on the platform, so the cast gives %lld exactly the
  // type it reads.
  tresult setInt(AttrID id, int64 value) override { return note(format("setInt(%s,%lld)", id, (long long)value)); }
  tresult getInt(AttrID id, int64& value) override { return note(format("getInt(%s,%p)", id, address(&value))); }
  tresult setFloat(AttrID id, double value) override { return note(format("setFloat(%s,%g)", id, value)); }
  // For results handed back by reference the address is logged and the variable stays as the
  // caller set it. The cases check where the reference points, not a value.
  tresult getFloat(AttrID id, double& value) override {
    return note(format("getFloat(%s,%p)", id, address(&value)));
  }
  tresult setString(AttrID id, const Vst::TChar* string) override {
    return note(format("setString(%s,%p)", id, address(string)));
  }
  // The size is logged as a plain number of bytes, and the buffer is not written.
  tresult getString(AttrID id, Vst::TChar* string, uint32 sizeInBytes) override {
    return note(format("getString(%s,%p,%u)", id, address(string), sizeInBytes));
  }
  // data is already a const void*, so it can go to %p without address.
  tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) override {
    return note(format("setBinary(%s,%p,%u)", id, data, sizeInBytes));
  }
  // The pointer itself is passed by reference, which makes it a pointer to a pointer on travesty's
  // side. What is logged is the address of the caller's variable, not the data it points to.
  tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override {
    return note(format("getBinary(%s,%p,%p)", id, address(&data), address(&sizeInBytes)));
  }

  tresult getName(Vst::String128 name) override { return note(format("getName(%p)", address(name))); }
  // Logs hostCreateInstance, a name no method has, because the factory's createInstance would
  // otherwise leave a line of the same form.
  tresult createInstance(TUID cid, TUID interfaceId, void** obj) override {
    return note(format("hostCreateInstance(%p,%p,%p)", address(cid), address(interfaceId), address(obj)));
  }

  tresult beginEdit(Vst::ParamID id) override { return note(format("beginEdit(%u)", id)); }
  tresult performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) override {
    return note(format("performEdit(%u,%g)", id, valueNormalized));
  }
  tresult endEdit(Vst::ParamID id) override { return note(format("endEdit(%u)", id)); }
  tresult restartComponent(int32 flags) override { return note(format("restartComponent(%d)", flags)); }

  Vst::IParamValueQueue* getParameterData(int32 index) override {
    note(format("getParameterData(%d)", index));
    // Converted to the IParamValueQueue part of the probe, as the return type demands.
    return this;
  }
  // The id comes in by const reference, so its address is logged and not the number. The case
  // passes &id on travesty's side and expects that same address.
  Vst::IParamValueQueue* addParameterData(const Vst::ParamID& id, int32& index) override {
    note(format("addParameterData(%p,%p)", address(&id), address(&index)));
    return this;
  }

  // The u suffix makes note return an unsigned int, the kind of value a parameter id is.
  Vst::ParamID getParameterId() override { return note("getParameterId", 77u); }
  int32 getPointCount() override { return note("getPointCount", 3); }
  tresult getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override {
    return note(format("getPoint(%d,%p,%p)", index, address(&sampleOffset), address(&value)));
  }
  tresult addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) override {
    return note(format("addPoint(%d,%g,%p)", sampleOffset, value, address(&index)));
  }

  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override {
    return note(format("read(%p,%d,%p)", buffer, numBytes, address(numBytesRead)));
  }
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
    return note(format("write(%p,%d,%p)", buffer, numBytes, address(numBytesWritten)));
  }
  // The position is 64 bits wide and signed. The case passes -4, which would print differently if
  // it had been cut or taken as unsigned on the way.
  tresult seek(int64 pos, int32 mode, int64* result) override {
    return note(format("seek(%lld,%d,%p)", (long long)pos, mode, address(result)));
  }
  tresult tell(int64* pos) override { return note(format("tell(%p)", address(pos))); }

  // Logged as text, so the line shows which platform type travesty's macro stands for.
  tresult isPlatformTypeSupported(FIDString type) override {
    return note(format("isPlatformTypeSupported(%s)", type));
  }
  tresult attached(void* parent, FIDString type) override { return note(format("attached(%p,%s)", parent, type)); }
  tresult removed() override { return note("removed"); }
  tresult onWheel(float distance) override { return note(format("onWheel(%g)", distance)); }
  // The key is a char16 and prints as a number, so 'a' is logged as 97.
  tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) override {
    return note(format("onKeyDown(%d,%d,%d)", key, keyCode, modifiers));
  }
  tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) override {
    return note(format("onKeyUp(%d,%d,%d)", key, keyCode, modifiers));
  }
  tresult getSize(ViewRect* size) override { return note(format("getSize(%p)", address(size))); }
  tresult onSize(ViewRect* newSize) override { return note(format("onSize(%p)", address(newSize))); }
  tresult onFocus(TBool state) override { return note(format("onFocus(%d)", state)); }
  tresult setFrame(IPlugFrame* frame) override { return note(format("setFrame(%p)", address(frame))); }
  tresult canResize() override { return note("canResize"); }
  tresult checkSizeConstraint(ViewRect* rect) override {
    return note(format("checkSizeConstraint(%p)", address(rect)));
  }

  tresult resizeView(IPlugView* view, ViewRect* newSize) override {
    return note(format("resizeView(%p,%p)", address(view), address(newSize)));
  }

  // The factor is a float; %g reads a double, so it is widened first. 1.5 is exact in both types
  // and prints as 1.5.
  tresult setContentScaleFactor(ScaleFactor factor) override {
    return note(format("setContentScaleFactor(%g)", static_cast<double>(factor)));
  }

  tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override {
    return note(format("registerEventHandler(%p,%d)", address(handler), fd));
  }
  tresult unregisterEventHandler(Linux::IEventHandler* handler) override {
    return note(format("unregisterEventHandler(%p)", address(handler)));
  }
  // The interval is cast to the type %llu reads, whatever integer type TimerInterval is.
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override {
    return note(format("registerTimer(%p,%llu)", address(handler), (unsigned long long)milliseconds));
  }
  tresult unregisterTimer(Linux::ITimerHandler* handler) override {
    return note(format("unregisterTimer(%p)", address(handler)));
  }

  // This and onTimer return nothing, so they are recognised by their log lines alone.
  void onFDIsSet(Linux::FileDescriptor fd) override { note(format("onFDIsSet(%d)", fd)); }
  void onTimer() override { note("onTimer"); }

 private:
  // Each method answers something of its own, so a wrong slot is also seen
  // in the value that comes back.
  template <class T = tresult>
  T note(const std::string& entry, T answer = T{42}) {
    // Called by the methods above except queryInterface. T follows the type of the answer given,
    // and with no answer it is tresult and the value is 42. The methods that return this cast to
    // an interface ignore the result and use only the logging.
    log.push_back(entry);
    return answer;
  }
};

// The interface pointer as travesty's C programs hold it.
template <class Theirs, class Ours>
Theirs** asTheirs(Ours* ours) {
  // An object with virtual methods begins with a pointer to its function table, which is how
  // travesty sees an interface: a pointer to a pointer to a struct of functions. Nothing is
  // converted, so the caller must first static_cast the probe to the wanted interface. Each base
  // of Probe has a table pointer of its own at its own offset, and handing in the Probe pointer
  // unadjusted would reach the first base's table.
  return reinterpret_cast<Theirs**>(ours);
}

// A distinct address to pass where only the pointer value matters.
template <class T>
T* marker(int n) {
  // Sixteen cells allow n from 0 to 15, and the cases use 1 to 15. The array is static, so the
  // same type and number give the same address each time, which lets a case call marker once for
  // the argument and again for the expected line. Each type T has its own array.
  static char cells[16];
  // There is no T behind this pointer. It may be passed, printed and compared, but not followed,
  // and the probe only prints it.
  return reinterpret_cast<T*>(&cells[n]);
}

// Pairs a label with a function that both makes the call and states what it should log. Keeping
// the two together means that the addresses of a case's local variables can appear in the expected
// line.
struct SlotCase {
  // Only the pointer is kept, so it has to be a literal or otherwise outlive the case. It is also
  // the last part of the test name.
  const char* name;
  // Makes one call through travesty's table; returns the log line expected.
  std::function<std::string(Probe&)> call;
};

// Looked up by googletest in the namespace of SlotCase. Printed as raw bytes, the std::function
// would show addresses and say nothing about the slot.
void PrintTo(const SlotCase& slot, std::ostream* os) {
  *os << slot.name;
}

// One suite for all the interfaces. The instantiations below differ in prefix, so labels such as
// setState can occur in more than one of them.
class TravestyVtable : public ::testing::TestWithParam<SlotCase> {};

// A slot at the wrong position would run another method of the probe, which logs another name,
// other arguments or both. The return values are checked inside the case itself, where travesty's
// types are at hand.
TEST_P(TravestyVtable, ReachesTheMethodOfTheSameName) {
  // A new probe per case, so the log holds the lines of this one call only.
  Probe probe;
  // Must come before the log is read, since this is what makes the call. The expected line is
  // finished text, so it stays valid although the variables whose addresses it mentions are gone
  // once the function returns.
  const std::string expected = GetParam().call(probe);
  // ASSERT rather than EXPECT: with an empty log the next line would read an element that does not
  // exist. Requiring exactly one also rules out a call that runs two methods.
  ASSERT_EQ(probe.log.size(), 1u);
  EXPECT_EQ(probe.log[0], expected);
}

// FUnknown's three slots come first in every interface.
template <class Ours>
std::vector<SlotCase> unknownSlots(const char* queryName, const char* refName, const char* unrefName) {
  // Builds the query, add-reference and release cases for one interface. The labels are passed in
  // complete because SlotCase keeps only the pointers.
  return {
      {queryName,
       [](Probe& p) {
         // The cast to Ours selects which of the probe's function tables is used. Going straight
         // from the probe to FUnknown would be ambiguous, since it is inherited once through each
         // interface. The table is then read as a plain v3_funknown, whose three functions are the
         // first three slots.
         auto** obj = asTheirs<v3_funknown>(static_cast<Ours*>(&p));
         void* out = nullptr;
         // obj points to the table pointer, so *obj is the table and obj itself is the object
         // passed as first argument. The answer has to arrive as travesty's own V3_NO_INTERFACE.
         EXPECT_EQ((*obj)->query_interface(obj, v3_funknown_iid, &out), V3_NO_INTERFACE);
         // Both arguments are expected by address: travesty's id array and the local out, which
         // the probe leaves null.
         return format("queryInterface(%p,%p)", address(v3_funknown_iid), address(&out));
       }},
      {refName,
       [](Probe& p) {
         auto** obj = asTheirs<v3_funknown>(static_cast<Ours*>(&p));
         // travesty's helper calls the second slot and passes on the count. 7 is the constant
         // answer of addRef; reaching release by mistake would give 6.
         EXPECT_EQ(v3_cpp_obj_ref(obj), 7u);
         return std::string("addRef");
       }},
      {unrefName,
       [](Probe& p) {
         auto** obj = asTheirs<v3_funknown>(static_cast<Ours*>(&p));
         // The third slot, which answers 6 and, unlike release in a real object, destroys nothing.
         EXPECT_EQ(v3_cpp_obj_unref(obj), 6u);
         return std::string("release");
       }},
  };
}

// Joins the literals at compile time, so "IMessage" gives "IMessage_addRef" and its two
// companions. name must therefore be a string literal, not a variable.
#define IW_UNKNOWN(Ours, name) unknownSlots<Ours>(name "_queryInterface", name "_addRef", name "_release")

// Collects three cases for each of the twenty direct bases of Probe, sixty in all. A base added to
// Probe needs an entry here too, or its first three slots stay unchecked.
std::vector<SlotCase> unknownCases() {
  std::vector<SlotCase> all;
  // The braces make an initializer list of vectors, one per interface, which exists until the loop
  // ends.
  for (auto slots : {IW_UNKNOWN(IPluginFactory3, "IPluginFactory3"), IW_UNKNOWN(Vst::IComponent, "IComponent"),
                    IW_UNKNOWN(Vst::IAudioProcessor, "IAudioProcessor"),
                    IW_UNKNOWN(Vst::IEditController, "IEditController"),
                    IW_UNKNOWN(Vst::IMidiMapping, "IMidiMapping"),
                    IW_UNKNOWN(Vst::IConnectionPoint, "IConnectionPoint"), IW_UNKNOWN(Vst::IMessage, "IMessage"),
                    IW_UNKNOWN(Vst::IAttributeList, "IAttributeList"),
                    IW_UNKNOWN(Vst::IHostApplication, "IHostApplication"),
                    IW_UNKNOWN(Vst::IComponentHandler, "IComponentHandler"),
                    IW_UNKNOWN(Vst::IParameterChanges, "IParameterChanges"),
                    IW_UNKNOWN(Vst::IParamValueQueue, "IParamValueQueue"),
                    IW_UNKNOWN(Vst::IEventList, "IEventList"), IW_UNKNOWN(IBStream, "IBStream"),
                    IW_UNKNOWN(IPlugView, "IPlugView"), IW_UNKNOWN(IPlugFrame, "IPlugFrame"),
                    IW_UNKNOWN(IPlugViewContentScaleSupport, "IPlugViewContentScaleSupport"),
                    IW_UNKNOWN(Linux::IRunLoop, "IRunLoop"), IW_UNKNOWN(Linux::IEventHandler, "IEventHandler"),
                    IW_UNKNOWN(Linux::ITimerHandler, "ITimerHandler")}) {
    // Keeps the order of the list above, with the three cases of an interface next to each other.
    all.insert(all.end(), slots.begin(), slots.end());
  }
  return all;
}

// ValuesIn takes the cases from the finished vector, where the other instantiations list theirs in
// Values. Labels carry the interface name because the same three methods repeat for each of them.
INSTANTIATE_TEST_SUITE_P(FUnknownSlots, TravestyVtable, ::testing::ValuesIn(unknownCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// IPluginBase's two slots follow FUnknown's in the component and the
// controller.
INSTANTIATE_TEST_SUITE_P(
    IPluginBaseSlots, TravestyVtable,
    ::testing::Values(
        SlotCase{"IComponent_initialize",
                 [](Probe& p) {
                   // The cast to IComponent matters: IPluginBase is also a base of
                   // IEditController, so a direct cast to it would be ambiguous. These two slots
                   // need travesty's own helpers, because v3_cpp_obj steps over them to reach the
                   // component's functions.
                   auto** obj = asTheirs<v3_component>(static_cast<Vst::IComponent*>(&p));
                   // The marker stands for the host context. It is never followed, and the result
                   // of the call is not looked at here.
                   v3_cpp_obj_initialize(obj, marker<v3_funknown*>(1));
                   // The same marker number gives the same address again, so this matches only if
                   // the argument arrived unchanged.
                   return format("initialize(%p)", address(marker<v3_funknown*>(1)));
                 }},
        SlotCase{"IComponent_terminate",
                 [](Probe& p) {
                   auto** obj = asTheirs<v3_component>(static_cast<Vst::IComponent*>(&p));
                   // There is no argument to compare, so the name in the log alone shows that this
                   // is the slot after initialize.
                   v3_cpp_obj_terminate(obj);
                   return std::string("terminate");
                 }},
        SlotCase{"IEditController_initialize",
                 [](Probe& p) {
                   // The same override is reached as for the component, but through the
                   // controller's table at another offset inside the probe. A different marker
                   // number keeps the two cases distinct.
                   auto** obj = asTheirs<v3_edit_controller>(static_cast<Vst::IEditController*>(&p));
                   v3_cpp_obj_initialize(obj, marker<v3_funknown*>(2));
                   return format("initialize(%p)", address(marker<v3_funknown*>(2)));
                 }},
        SlotCase{"IEditController_terminate",
                 [](Probe& p) {
                   auto** obj = asTheirs<v3_edit_controller>(static_cast<Vst::IEditController*>(&p));
                   v3_cpp_obj_terminate(obj);
                   return std::string("terminate");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A case whose body calls through `table`, travesty's functions for the
// interface, on `obj`, the probe as that interface.
#define IW_SLOT(name, Ours, Theirs, ...)                     \
  SlotCase {                                                 \
    name, [](Probe& p) {                                     \
      auto** obj = asTheirs<Theirs>(static_cast<Ours*>(&p)); \
      auto* table = v3_cpp_obj(obj);                         \
      (void)p;                                               \
      __VA_ARGS__                                            \
    }                                                        \
  }

// Each case uses the factory version that introduced its method: getClassInfo2 goes through
// version 2, getClassInfoUnicode and setHostContext through version 3, and the others through
// version 1. createInstance is given two different ids, so exchanged arguments would change the
// expected addresses. The class indexes 2, 1 and 4 differ as well. The info structs are there to
// supply an address, and the probe does not fill them.
INSTANTIATE_TEST_SUITE_P(
    FactorySlots, TravestyVtable,
    ::testing::Values(
        IW_SLOT("getFactoryInfo", IPluginFactory, v3_plugin_factory, {
          v3_factory_info info{};
          table->get_factory_info(obj, &info);
          return format("getFactoryInfo(%p)", address(&info));
        }),
        IW_SLOT("countClasses", IPluginFactory, v3_plugin_factory, {
          EXPECT_EQ(table->num_classes(obj), 3);
          return std::string("countClasses");
        }),
        IW_SLOT("getClassInfo", IPluginFactory, v3_plugin_factory, {
          v3_class_info info{};
          table->get_class_info(obj, 2, &info);
          return format("getClassInfo(2,%p)", address(&info));
        }),
        IW_SLOT("createInstance", IPluginFactory, v3_plugin_factory, {
          void* out = nullptr;
          table->create_instance(obj, v3_component_iid, v3_audio_processor_iid, &out);
          return format("createInstance(%p,%p,%p)", address(v3_component_iid), address(v3_audio_processor_iid),
                        address(&out));
        }),
        IW_SLOT("getClassInfo2", IPluginFactory2, v3_plugin_factory_2, {
          v3_class_info_2 info{};
          table->get_class_info_2(obj, 1, &info);
          return format("getClassInfo2(1,%p)", address(&info));
        }),
        IW_SLOT("getClassInfoUnicode", IPluginFactory3, v3_plugin_factory_3, {
          v3_class_info_3 info{};
          table->get_class_info_utf16(obj, 4, &info);
          return format("getClassInfoUnicode(4,%p)", address(&info));
        }),
        IW_SLOT("setHostContext", IPluginFactory3, v3_plugin_factory_3, {
          table->set_host_context(obj, marker<v3_funknown*>(3));
          return format("setHostContext(%p)", address(marker<v3_funknown*>(3)));
        })),
    [](const auto& info) { return std::string(info.param.name); });

// initialize and terminate are left to IPluginBaseSlots above. Small distinct numbers reveal the
// order of arguments: getBusInfo(0,1,3) names media type, direction and index in turn. Where two
// arguments are equal, as in activateBus(1,1,2,1), the other cases with the same leading
// parameters tell them apart. The body of getRoutingInfo contains a comma outside parentheses,
// which the preprocessor takes for a macro separator; IW_SLOT is variadic so that such a body is
// put together again.
INSTANTIATE_TEST_SUITE_P(
    ComponentSlots, TravestyVtable,
    ::testing::Values(
        IW_SLOT("getControllerClassId", Vst::IComponent, v3_component, {
          v3_tuid id{};
          table->get_controller_class_id(obj, id);
          return format("getControllerClassId(%p)", address(id));
        }),
        IW_SLOT("setIoMode", Vst::IComponent, v3_component, {
          table->set_io_mode(obj, 2);
          return std::string("setIoMode(2)");
        }),
        IW_SLOT("getBusCount", Vst::IComponent, v3_component, {
          EXPECT_EQ(table->get_bus_count(obj, 1, 0), 5);
          return std::string("getBusCount(1,0)");
        }),
        IW_SLOT("getBusInfo", Vst::IComponent, v3_component, {
          v3_bus_info info{};
          table->get_bus_info(obj, 0, 1, 3, &info);
          return format("getBusInfo(0,1,3,%p)", address(&info));
        }),
        IW_SLOT("getRoutingInfo", Vst::IComponent, v3_component, {
          v3_routing_info in{}, out{};
          table->get_routing_info(obj, &in, &out);
          return format("getRoutingInfo(%p,%p)", address(&in), address(&out));
        }),
        IW_SLOT("activateBus", Vst::IComponent, v3_component, {
          table->activate_bus(obj, 1, 1, 2, 1);
          return std::string("activateBus(1,1,2,1)");
        }),
        IW_SLOT("setActive", Vst::IComponent, v3_component, {
          table->set_active(obj, 1);
          return std::string("setActive(1)");
        }),
        IW_SLOT("setState", Vst::IComponent, v3_component, {
          table->set_state(obj, marker<v3_bstream*>(4));
          return format("setState(%p)", address(marker<v3_bstream*>(4)));
        }),
        IW_SLOT("getState", Vst::IComponent, v3_component, {
          table->get_state(obj, marker<v3_bstream*>(5));
          return format("getState(%p)", address(marker<v3_bstream*>(5)));
        })),
    [](const auto& info) { return std::string(info.param.name); });

// setBusArrangements is given one input and two outputs, so the counts 1 and 2 show which side is
// which. The values in the arrays are not read by the probe. The two getters without arguments are
// told apart by their answers, 11 and 13, as well as by their names. For setupProcessing and
// process an empty record is enough, because only its address is logged.
INSTANTIATE_TEST_SUITE_P(
    AudioProcessorSlots, TravestyVtable,
    ::testing::Values(
        IW_SLOT("setBusArrangements", Vst::IAudioProcessor, v3_audio_processor, {
          v3_speaker_arrangement ins[1] = {3}, outs[2] = {3, 3};
          table->set_bus_arrangements(obj, ins, 1, outs, 2);
          return format("setBusArrangements(%p,1,%p,2)", address(ins), address(outs));
        }),
        IW_SLOT("getBusArrangement", Vst::IAudioProcessor, v3_audio_processor, {
          v3_speaker_arrangement arrangement = 0;
          table->get_bus_arrangement(obj, 1, 0, &arrangement);
          return format("getBusArrangement(1,0,%p)", address(&arrangement));
        }),
        IW_SLOT("canProcessSampleSize", Vst::IAudioProcessor, v3_audio_processor, {
          table->can_process_sample_size(obj, 1);
          return std::string("canProcessSampleSize(1)");
        }),
        IW_SLOT("getLatencySamples", Vst::IAudioProcessor, v3_audio_processor, {
          EXPECT_EQ(table->get_latency_samples(obj), 11u);
          return std::string("getLatencySamples");
        }),
        IW_SLOT("setupProcessing", Vst::IAudioProcessor, v3_audio_processor, {
          v3_process_setup setup{};
          table->setup_processing(obj, &setup);
          return format("setupProcessing(%p)", address(&setup));
        }),
        IW_SLOT("setProcessing", Vst::IAudioProcessor, v3_audio_processor, {
          table->set_processing(obj, 1);
          return std::string("setProcessing(1)");
        }),
        IW_SLOT("process", Vst::IAudioProcessor, v3_audio_processor, {
          v3_process_data data{};
          table->process(obj, &data);
          return format("process(%p)", address(&data));
        }),
        IW_SLOT("getTailSamples", Vst::IAudioProcessor, v3_audio_processor, {
          EXPECT_EQ(table->get_tail_samples(obj), 13u);
          return std::string("getTailSamples");
        })),
    [](const auto& info) { return std::string(info.param.name); });

// Covers three interfaces: the controller, the MIDI mapping and the handler through which a
// controller reports edits. The expected text follows %g, so the argument 2.0 appears as 2 while
// 0.375 stays as it is. createView compares the returned pointer with the probe's IPlugView base,
// both as void pointers, since the two libraries use unrelated types. In
// getMidiControllerAssignment the values 0, 15 and 7 differ, so bus, channel and controller number
// cannot trade places unnoticed.
INSTANTIATE_TEST_SUITE_P(
    EditControllerSlots, TravestyVtable,
    ::testing::Values(
        IW_SLOT("setComponentState", Vst::IEditController, v3_edit_controller, {
          table->set_component_state(obj, marker<v3_bstream*>(6));
          return format("setComponentState(%p)", address(marker<v3_bstream*>(6)));
        }),
        IW_SLOT("setState", Vst::IEditController, v3_edit_controller, {
          table->set_state(obj, marker<v3_bstream*>(7));
          return format("setState(%p)", address(marker<v3_bstream*>(7)));
        }),
        IW_SLOT("getState", Vst::IEditController, v3_edit_controller, {
          table->get_state(obj, marker<v3_bstream*>(8));
          return format("getState(%p)", address(marker<v3_bstream*>(8)));
        }),
        IW_SLOT("getParameterCount", Vst::IEditController, v3_edit_controller, {
          EXPECT_EQ(table->get_parameter_count(obj), 17);
          return std::string("getParameterCount");
        }),
        IW_SLOT("getParameterInfo", Vst::IEditController, v3_edit_controller, {
          v3_param_info info{};
          table->get_parameter_info(obj, 3, &info);
          return format("getParameterInfo(3,%p)", address(&info));
        }),
        IW_SLOT("getParamStringByValue", Vst::IEditController, v3_edit_controller, {
          v3_str_128 text{};
          table->get_parameter_string_for_value(obj, 9, 0.75, text);
          return format("getParamStringByValue(9,0.75,%p)", address(text));
        }),
        IW_SLOT("getParamValueByString", Vst::IEditController, v3_edit_controller, {
          int16_t text[4] = {'1', 0};
          double value = 0;
          table->get_parameter_value_for_string(obj, 9, text, &value);
          return format("getParamValueByString(9,%p,%p)", address(text), address(&value));
        }),
        IW_SLOT("normalizedParamToPlain", Vst::IEditController, v3_edit_controller, {
          EXPECT_EQ(table->normalised_parameter_to_plain(obj, 9, 0.5), 1.5);
          return std::string("normalizedParamToPlain(9,0.5)");
        }),
        IW_SLOT("plainParamToNormalized", Vst::IEditController, v3_edit_controller, {
          EXPECT_EQ(table->plain_parameter_to_normalised(obj, 9, 2.0), 0.25);
          return std::string("plainParamToNormalized(9,2)");
        }),
        IW_SLOT("getParamNormalized", Vst::IEditController, v3_edit_controller, {
          EXPECT_EQ(table->get_parameter_normalised(obj, 9), 0.125);
          return std::string("getParamNormalized(9)");
        }),
        IW_SLOT("setParamNormalized", Vst::IEditController, v3_edit_controller, {
          table->set_parameter_normalised(obj, 9, 0.375);
          return std::string("setParamNormalized(9,0.375)");
        }),
        IW_SLOT("setComponentHandler", Vst::IEditController, v3_edit_controller, {
          table->set_component_handler(obj, marker<v3_component_handler*>(9));
          return format("setComponentHandler(%p)", address(marker<v3_component_handler*>(9)));
        }),
        IW_SLOT("createView", Vst::IEditController, v3_edit_controller, {
          EXPECT_EQ(static_cast<void*>(table->create_view(obj, "editor")), static_cast<IPlugView*>(&p));
          return std::string("createView(editor)");
        }),
        IW_SLOT("getMidiControllerAssignment", Vst::IMidiMapping, v3_midi_mapping, {
          v3_param_id id = 0;
          table->get_midi_controller_assignment(obj, 0, 15, 7, &id);
          return format("getMidiControllerAssignment(0,15,7,%p)", address(&id));
        }),
        IW_SLOT("beginEdit", Vst::IComponentHandler, v3_component_handler, {
          table->begin_edit(obj, 7);
          return std::string("beginEdit(7)");
        }),
        IW_SLOT("performEdit", Vst::IComponentHandler, v3_component_handler, {
          table->perform_edit(obj, 7, 0.5);
          return std::string("performEdit(7,0.5)");
        }),
        IW_SLOT("endEdit", Vst::IComponentHandler, v3_component_handler, {
          table->end_edit(obj, 7);
          return std::string("endEdit(7)");
        }),
        IW_SLOT("restartComponent", Vst::IComponentHandler, v3_component_handler, {
          table->restart_component(obj, 32);
          return std::string("restartComponent(32)");
        })),
    [](const auto& info) { return std::string(info.param.name); });

// Covers connection points, messages, attribute lists and the host application. Each attribute
// case uses its own letter as id, from a to h, and the probe logs it as text. Sizes are counted in
// bytes: the 32 two-byte characters in getString give 64, and the 12 chars in setBinary give 12.
// getAttributes has to return the IAttributeList part of the same probe. The host's createInstance
// expects the name hostCreateInstance, so reaching the factory's method of that name would fail.
INSTANTIATE_TEST_SUITE_P(
    MessageSlots, TravestyVtable,
    ::testing::Values(
        IW_SLOT("connect", Vst::IConnectionPoint, v3_connection_point, {
          table->connect(obj, marker<v3_connection_point*>(10));
          return format("connect(%p)", address(marker<v3_connection_point*>(10)));
        }),
        IW_SLOT("disconnect", Vst::IConnectionPoint, v3_connection_point, {
          table->disconnect(obj, marker<v3_connection_point*>(11));
          return format("disconnect(%p)", address(marker<v3_connection_point*>(11)));
        }),
        IW_SLOT("notify", Vst::IConnectionPoint, v3_connection_point, {
          table->notify(obj, marker<v3_message*>(12));
          return format("notify(%p)", address(marker<v3_message*>(12)));
        }),
        IW_SLOT("getMessageID", Vst::IMessage, v3_message, {
          EXPECT_STREQ(table->get_message_id(obj), "Notify_Probe");
          return std::string("getMessageID");
        }),
        IW_SLOT("setMessageID", Vst::IMessage, v3_message, {
          table->set_message_id(obj, "Request_HostId");
          return std::string("setMessageID(Request_HostId)");
        }),
        IW_SLOT("getAttributes", Vst::IMessage, v3_message, {
          EXPECT_EQ(static_cast<void*>(table->get_attributes(obj)), static_cast<Vst::IAttributeList*>(&p));
          return std::string("getAttributes");
        }),
        IW_SLOT("setInt", Vst::IAttributeList, v3_attribute_list, {
          table->set_int(obj, "a", -5);
          return std::string("setInt(a,-5)");
        }),
        IW_SLOT("getInt", Vst::IAttributeList, v3_attribute_list, {
          int64_t value = 0;
          table->get_int(obj, "b", &value);
          return format("getInt(b,%p)", address(&value));
        }),
        IW_SLOT("setFloat", Vst::IAttributeList, v3_attribute_list, {
          table->set_float(obj, "c", 0.25);
          return std::string("setFloat(c,0.25)");
        }),
        IW_SLOT("getFloat", Vst::IAttributeList, v3_attribute_list, {
          double value = 0;
          table->get_float(obj, "d", &value);
          return format("getFloat(d,%p)", address(&value));
        }),
        IW_SLOT("setString", Vst::IAttributeList, v3_attribute_list, {
          const int16_t text[2] = {'x', 0};
          table->set_string(obj, "e", text);
          return format("setString(e,%p)", address(text));
        }),
        IW_SLOT("getString", Vst::IAttributeList, v3_attribute_list, {
          int16_t text[32] = {};
          table->get_string(obj, "f", text, sizeof text);
          return format("getString(f,%p,64)", address(text));
        }),
        IW_SLOT("setBinary", Vst::IAttributeList, v3_attribute_list, {
          const char data[12] = {};
          table->set_binary(obj, "g", data, sizeof data);
          return format("setBinary(g,%p,12)", address(data));
        }),
        IW_SLOT("getBinary", Vst::IAttributeList, v3_attribute_list, {
          const void* data = nullptr;
          uint32_t size = 0;
          table->get_binary(obj, "h", &data, &size);
          return format("getBinary(h,%p,%p)", address(&data), address(&size));
        }),
        IW_SLOT("getName", Vst::IHostApplication, v3_host_application, {
          v3_str_128 name{};
          table->get_name(obj, name);
          return format("getName(%p)", address(name));
        }),
        IW_SLOT("hostCreateInstance", Vst::IHostApplication, v3_host_application, {
          v3_tuid cid{}, iid{};
          void* out = nullptr;
          table->create_instance(obj, cid, iid, &out);
          return format("hostCreateInstance(%p,%p,%p)", address(cid), address(iid), address(&out));
        })),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the stream and the two parameter-change interfaces. seek is called with travesty's
// V3_SEEK_END and expects the number 2. The label changes_getParameterCount only says which
// interface is meant; the log line is the plain method name, because the controller shares the
// method. The buffer in read may stay uninitialized, since the probe prints its address and never
// touches its contents. addParameterData expects the address of id, not its value 3, as the C++
// side takes a reference.
INSTANTIATE_TEST_SUITE_P(
    StreamAndParameterSlots, TravestyVtable,
    ::testing::Values(
        IW_SLOT("read", IBStream, v3_bstream, {
          char buffer[10];
          int32_t n = 0;
          table->read(obj, buffer, 10, &n);
          return format("read(%p,10,%p)", address(buffer), address(&n));
        }),
        IW_SLOT("write", IBStream, v3_bstream, {
          char buffer[10] = {};
          int32_t n = 0;
          table->write(obj, buffer, 10, &n);
          return format("write(%p,10,%p)", address(buffer), address(&n));
        }),
        IW_SLOT("seek", IBStream, v3_bstream, {
          int64_t at = 0;
          table->seek(obj, -4, V3_SEEK_END, &at);
          return format("seek(-4,2,%p)", address(&at));
        }),
        IW_SLOT("tell", IBStream, v3_bstream, {
          int64_t at = 0;
          table->tell(obj, &at);
          return format("tell(%p)", address(&at));
        }),
        IW_SLOT("changes_getParameterCount", Vst::IParameterChanges, v3_param_changes, {
          EXPECT_EQ(table->get_param_count(obj), 17);
          return std::string("getParameterCount");
        }),
        IW_SLOT("getParameterData", Vst::IParameterChanges, v3_param_changes, {
          EXPECT_EQ(static_cast<void*>(table->get_param_data(obj, 4)), static_cast<Vst::IParamValueQueue*>(&p));
          return std::string("getParameterData(4)");
        }),
        IW_SLOT("addParameterData", Vst::IParameterChanges, v3_param_changes, {
          v3_param_id id = 3;
          int32_t index = 0;
          table->add_param_data(obj, &id, &index);
          return format("addParameterData(%p,%p)", address(&id), address(&index));
        }),
        IW_SLOT("getParameterId", Vst::IParamValueQueue, v3_param_value_queue, {
          EXPECT_EQ(table->get_param_id(obj), 77u);
          return std::string("getParameterId");
        }),
        IW_SLOT("getPointCount", Vst::IParamValueQueue, v3_param_value_queue, {
          EXPECT_EQ(table->get_point_count(obj), 3);
          return std::string("getPointCount");
        }),
        IW_SLOT("getPoint", Vst::IParamValueQueue, v3_param_value_queue, {
          int32_t offset = 0;
          double value = 0;
          table->get_point(obj, 2, &offset, &value);
          return format("getPoint(2,%p,%p)", address(&offset), address(&value));
        }),
        IW_SLOT("addPoint", Vst::IParamValueQueue, v3_param_value_queue, {
          int32_t index = 0;
          table->add_point(obj, 5, 0.5, &index);
          return format("addPoint(5,0.5,%p)", address(&index));
        })),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the view, its frame, content scaling and the Linux run loop with its handlers. Keys are
// expected as numbers, 97 for 'a' and 98 for 'b'. The platform type is passed as travesty's macro
// and expected as written text, so the case also depends on what the macro says. Marker 15 uses
// the last cell there is, which is why the run loop cases start again at 1; their marker types
// differ, so the addresses do not clash. onFDIsSet and onTimer return nothing and are checked by
// their log lines.
INSTANTIATE_TEST_SUITE_P(
    ViewSlots, TravestyVtable,
    ::testing::Values(
        IW_SLOT("isPlatformTypeSupported", IPlugView, v3_plugin_view, {
          table->is_platform_type_supported(obj, V3_VIEW_PLATFORM_TYPE_X11);
          return std::string("isPlatformTypeSupported(X11EmbedWindowID)");
        }),
        IW_SLOT("attached", IPlugView, v3_plugin_view, {
          table->attached(obj, marker<void>(13), V3_VIEW_PLATFORM_TYPE_X11);
          return format("attached(%p,X11EmbedWindowID)", address(marker<void>(13)));
        }),
        IW_SLOT("removed", IPlugView, v3_plugin_view, {
          table->removed(obj);
          return std::string("removed");
        }),
        IW_SLOT("onWheel", IPlugView, v3_plugin_view, {
          table->on_wheel(obj, 1.5f);
          return std::string("onWheel(1.5)");
        }),
        IW_SLOT("onKeyDown", IPlugView, v3_plugin_view, {
          table->on_key_down(obj, 'a', 12, 4);
          return std::string("onKeyDown(97,12,4)");
        }),
        IW_SLOT("onKeyUp", IPlugView, v3_plugin_view, {
          table->on_key_up(obj, 'b', 13, 1);
          return std::string("onKeyUp(98,13,1)");
        }),
        IW_SLOT("getSize", IPlugView, v3_plugin_view, {
          v3_view_rect rect{};
          table->get_size(obj, &rect);
          return format("getSize(%p)", address(&rect));
        }),
        IW_SLOT("onSize", IPlugView, v3_plugin_view, {
          v3_view_rect rect{};
          table->on_size(obj, &rect);
          return format("onSize(%p)", address(&rect));
        }),
        IW_SLOT("onFocus", IPlugView, v3_plugin_view, {
          table->on_focus(obj, 1);
          return std::string("onFocus(1)");
        }),
        IW_SLOT("setFrame", IPlugView, v3_plugin_view, {
          table->set_frame(obj, marker<v3_plugin_frame*>(14));
          return format("setFrame(%p)", address(marker<v3_plugin_frame*>(14)));
        }),
        IW_SLOT("canResize", IPlugView, v3_plugin_view, {
          table->can_resize(obj);
          return std::string("canResize");
        }),
        IW_SLOT("checkSizeConstraint", IPlugView, v3_plugin_view, {
          v3_view_rect rect{};
          table->check_size_constraint(obj, &rect);
          return format("checkSizeConstraint(%p)", address(&rect));
        }),
        IW_SLOT("resizeView", IPlugFrame, v3_plugin_frame, {
          v3_view_rect rect{};
          table->resize_view(obj, marker<v3_plugin_view*>(15), &rect);
          return format("resizeView(%p,%p)", address(marker<v3_plugin_view*>(15)), address(&rect));
        }),
        IW_SLOT("setContentScaleFactor", IPlugViewContentScaleSupport, v3_plugin_view_content_scale, {
          table->set_content_scale_factor(obj, 1.5f);
          return std::string("setContentScaleFactor(1.5)");
        }),
        IW_SLOT("registerEventHandler", Linux::IRunLoop, v3_run_loop, {
          table->register_event_handler(obj, marker<v3_event_handler*>(1), 5);
          return format("registerEventHandler(%p,5)", address(marker<v3_event_handler*>(1)));
        }),
        IW_SLOT("unregisterEventHandler", Linux::IRunLoop, v3_run_loop, {
          table->unregister_event_handler(obj, marker<v3_event_handler*>(2));
          return format("unregisterEventHandler(%p)", address(marker<v3_event_handler*>(2)));
        }),
        IW_SLOT("registerTimer", Linux::IRunLoop, v3_run_loop, {
          table->register_timer(obj, marker<v3_timer_handler*>(3), 16);
          return format("registerTimer(%p,16)", address(marker<v3_timer_handler*>(3)));
        }),
        IW_SLOT("unregisterTimer", Linux::IRunLoop, v3_run_loop, {
          table->unregister_timer(obj, marker<v3_timer_handler*>(4));
          return format("unregisterTimer(%p)", address(marker<v3_timer_handler*>(4)));
        }),
        IW_SLOT("onFDIsSet", Linux::IEventHandler, v3_event_handler, {
          table->on_fd_is_set(obj, 9);
          return std::string("onFDIsSet(9)");
        }),
        IW_SLOT("onTimer", Linux::ITimerHandler, v3_timer_handler, {
          table->on_timer(obj);
          return std::string("onTimer");
        })),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
