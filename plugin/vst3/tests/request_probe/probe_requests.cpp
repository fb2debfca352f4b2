// The request probe: runs each of the bridge's 21 operations once, from
// fixed arguments, against a component that records what reaches it, and
// writes every attribute of every request to a file for a python reader:
// "NN.<message id>.<attribute>.bin" for blobs, ".int" (decimal text) for
// integer attributes, NN the operation's place from 01.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/kit_object.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/processor_bridge_vst.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "tools/probe/probe_main.h"

namespace {

using Steinberg::InterfacePtr;
using Steinberg::tresult;
using Steinberg::Hosting::HostApplication;
using Steinberg::Vst::IAttributeList;
using Steinberg::Vst::IConnectionPoint;
using Steinberg::Vst::IMessage;

// The attribute names tried on each request. An attribute that is not listed here is never
// written, so a new one must be added or it is silently absent from the output.
const char* const kAttributes[] = {
    QvBridgeAttr::kMessageID,
    QvBridgeAttr::kHostIndex,
    QvBridgeAttr::kHostParamValue,
    QvBridgeAttr::kPluginParamId,
    QvBridgeAttr::kPluginParamValue,
    QvBridgeAttr::kGesture,
    QvBridgeAttr::kPluginParamClass,
    QvBridgeAttr::kPluginParamGroup,
    QvBridgeAttr::kMidiCC,
    QvBridgeAttr::kPath,
    QvBridgeAttr::kName,
    QvBridgeAttr::kCategory,
    QvBridgeAttr::kIRChannel,
    QvBridgeAttr::kRelIRPath,
    QvBridgeAttr::kUserIRFolder,
    QvBridgeAttr::kExternalNotification,
};

// Returns a new message, or null if the host refuses. The caller owns the reference; Recorder
// adopts it into an InterfacePtr.
IMessage* MakeMessage(HostApplication* host) {
  void* made = nullptr;
  Steinberg::TUID cid;
  std::memcpy(cid, IMessage::iid.data(), sizeof cid);
  // The same id serves as class and as interface, and asking for IMessage is what makes the cast
  // from void* below valid.
  if (host->createInstance(cid, cid, &made) != Steinberg::kResultOk) return nullptr;
  return static_cast<IMessage*>(made);
}

// What both ends share: a connection point that remembers its peer and can allocate messages for
// the bridge. Both pointers are plain ones that hold no reference, so the host must outlive each
// half, and GetPeer gives null before connect and after disconnect.
class Half : public Steinberg::Hosting::KitObject<IConnectionPoint>, public IQvMessageEndpoint {
 public:
  explicit Half(HostApplication* host) : host_(host) {}
  tresult connect(IConnectionPoint* other) override {
    peer_ = other;
    return Steinberg::kResultOk;
  }
  tresult disconnect(IConnectionPoint*) override {
    peer_ = nullptr;
    return Steinberg::kResultOk;
  }
  IMessage* AllocateMessage() override { return MakeMessage(host_); }
  IConnectionPoint* GetPeer() override { return peer_; }

 protected:
  HostApplication* host_;
  IConnectionPoint* peer_ = nullptr;
};

class Controller : public Half {
 public:
  using Half::Half;
  tresult notify(IMessage* message) override {
    // Hands an answer to the bridge that is waiting for it. Until the bridge is set, messages are
    // accepted and dropped.
    if (bridge != nullptr) bridge->HandleMessageResponse(message);
    return Steinberg::kResultOk;
  }
  QvVarnholtPluginProcessorBridgeVST* bridge = nullptr;
};

// Writes each request's attributes and answers it with result 0.
class Recorder : public Half {
 public:
  // Keeps the pointer to the folder and not a copy, so the text must live as long as the recorder;
  // here it comes from argv.
  Recorder(HostApplication* host, const char* folder) : Half(host), folder_(folder) {}
  tresult notify(IMessage* request) override {
    // Counts requests, not operations. The file numbers match the order of the calls in
    // WriteRequests as long as each call sends one request; a second one would shift the numbers
    // after it.
    ++count_;
    IAttributeList* attributes = request->getAttributes();
    for (const char* name : kAttributes) {
      const void* data = nullptr;
      uint32_t size = 0;
      int64_t number = 0;
      // A name is tried as a blob first and then as an integer. An attribute that is neither gives
      // no file, so the set of files also shows which attributes a request had.
      if (attributes->getBinary(name, data, size) == Steinberg::kResultOk) {
        Write(request->getMessageID(), name, ".bin", data, size);
      } else if (attributes->getInt(name, number) == Steinberg::kResultOk) {
        const std::string text = std::to_string(number);
        Write(request->getMessageID(), name, ".int", text.data(), static_cast<uint32_t>(text.size()));
      }
    }
    auto response = InterfacePtr<IMessage>::adopt(AllocateMessage());
    response->setMessageID(QvBridgeMessage::kMessageResponse);
    // Stays -1 if the request has no id; otherwise the id is copied into the answer so that the
    // bridge can match it.
    int32_t id = -1;
    QvMessageAttr::GetInt32(attributes, QvBridgeAttr::kMessageID, &id);
    QvMessageAttr::SetInt32(response->getAttributes(), QvBridgeAttr::kMessageID, id);
    QvMessageAttr::SetInt32(response->getAttributes(), QvBridgeAttr::kResult, 0);
    // Answers before notify returns, so the operation has its result while its own send is still
    // running. There is no response data, so the values the bridge hands out are not used.
    peer_->notify(response.get());
    return Steinberg::kResultOk;
  }
  // Once false it stays false. A failed file does not stop the run; it shows in the exit code at
  // the end.
  bool ok = true;

 private:
  void Write(const char* message, const char* attribute, const char* ending, const void* data,
             uint32_t size) {
    char place[8];
    std::snprintf(place, sizeof place, "%02d", count_);
    const std::string path = std::string(folder_) + "/" + place + "." + message + "." + attribute + ending;
    FILE* file = std::fopen(path.c_str(), "wb");
    // An empty blob is fine: fwrite then returns 0, which equals the size, and an empty file is
    // left behind.
    if (file == nullptr || std::fwrite(data, 1, size, file) != size) ok = false;
    // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed
    // write.
    if (file != nullptr && std::fclose(file) != 0) ok = false;
  }

  const char* folder_;
  int count_ = 0;
};

int WriteRequests(int argc, char** argv) {
  // Exit codes: 2 for wrong arguments, 1 for a failed connection or file, 0 when everything was
  // written.
  if (argc != 2) return 2;
  auto host = InterfacePtr<HostApplication>::adopt(new HostApplication);
  auto controller = InterfacePtr<Controller>::adopt(new Controller(host.get()));
  auto recorder = InterfacePtr<Recorder>::adopt(new Recorder(host.get(), argv[1]));
  QvVarnholtPluginProcessorBridgeVST bridge(controller.get());
  // Must be set before the first request, or the recorder's answers would be dropped by
  // Controller::notify.
  controller->bridge = &bridge;
  Steinberg::Hosting::HostConnection connection(recorder.get(), controller.get());
  if (connection.connect() != Steinberg::kResultOk) return 1;

  // The fixed arguments; the python check holds the same ones.
  QvHostParamInfo info;
  int32_t index;
  float display;
  TorsaCore_Param_Value value;
  int32_t id;
  QvPresetInfo preset;
  QvIRInfo ir;
  QvRealTimeStatus status;
  QvPluginVersionInfo version;
  QvString hostVersion;
  QvParamGroupEntry entries[64];
  uint32_t count = 64;
  uint8_t cc;
  QvExternalNotifications notes;
  // The order of the calls from here on gives the files their numbers, so a call that is moved or
  // inserted renames the files after it.
  bridge.GetHostParamCount();
  bridge.GetHostParamInfo(117, &info);
  bridge.PluginToHostParam(0x3106, QvParamFloat(1.25f), &index, &display);
  bridge.HostToPluginParam(3, -0.5f, &id, &value);
  // The literal is split because a hex escape takes in all hex digits that follow: without the
  // break, the b and e of "ber" would become part of \x9C. The two bytes are one UTF-8 character,
  // so the path also tests text beyond ASCII.
  bridge.LoadPreset(
      "/home/u/Presets/\xC3\x9C"
      "ber.vorn");
  bridge.SavePreset("/home/u/Presets/New.vorn", "New Tone", 7);
  bridge.GetPresetInfo(&preset);
  // The relative path comes before the folder here.
  bridge.LoadIRFile(1, "Cabs/4x12.wav", "/home/u/IR");
  bridge.GetIRInfo(&ir);
  bridge.GetRealTimeStatus(&status);
  bridge.GetPluginVersionInfo(&version);
  bridge.GetHostId(&id);
  bridge.GetHostVersion(hostVersion);
  // Starts from an int of 0 and then sets only the bool, so that the other bytes of the value are
  // zero and the written blob is the same on each run.
  TorsaCore_Param_Value on = QvParamInt(QvParamKind::kBool, 0);
  on.value.b = 1;
  bridge.SetParameter(0x1F000, &on, 3);
  bridge.GetParameter(0x20007, &value);
  bridge.GetParametersForGroup(2, 0x500, entries, &count);
  // The previous call may have changed the count, which is also its output, so it is set again to
  // the size of entries.
  count = 64;
  bridge.GetMIDIAssignsForGroup(0, 0x800, entries, &count);
  bridge.GetMIDIAssign(0x1003, &cc);
  bridge.SetMIDIAssign(0x1004, 74);
  const EXTERNAL_PLUGIN_NOTIFY note{5, -1, 2, 0x10000};
  bridge.BroadcastExternalNotification(&note);
  bridge.GetExternalNotifications(&notes);
  connection.disconnect();
  // The return values of the operations are ignored; the files are what counts, so only failed
  // writes make the run fail.
  return recorder->ok ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"write", "write FOLDER: every request's attributes from the fixed arguments, one file each",
     WriteRequests},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_plugin_vst3_request_probe", kCommands, argc, argv);
}
