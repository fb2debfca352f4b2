// The messages between the editor's bridge and the processor component, and
// the attributes they carry. Ids are compared exactly, case and all. Every
// attribute is a byte blob of the size given here, except the preset
// category, which travels as a 64-bit integer attribute.
#pragma once

#include <cstdint>

namespace QvBridgeMessage {

// Requests and commands, in the order of the bridge's operations.
inline constexpr char kHostParamCount[] = "Request_HostParamCount";
inline constexpr char kHostParamInfo[] = "Request_HostParamInfo";
inline constexpr char kPluginToHostParam[] = "Request_PluginToHostParam";
inline constexpr char kHostToPluginParam[] = "Request_HostToPluginParam";
inline constexpr char kLoadPreset[] = "Command_LoadPreset";
inline constexpr char kSavePreset[] = "Command_SavePreset";
inline constexpr char kPresetInfo[] = "Request_PresetInfo";
inline constexpr char kLoadIRFile[] = "Command_LoadIRFile";
inline constexpr char kIRInfo[] = "Request_IRInfo";
inline constexpr char kRealTimeStatus[] = "Request_RealTimeStatus";
inline constexpr char kPluginVersionInfo[] = "Request_PluginVersionInfo";
inline constexpr char kHostId[] = "Request_HostId";
inline constexpr char kHostVersion[] = "Request_HostVersion";
inline constexpr char kSetParameter[] = "Command_SetParameter";
inline constexpr char kGetParameter[] = "Request_GetParameter";
inline constexpr char kGetParametersForGroup[] = "Request_GetParametersForGroup";
inline constexpr char kMIDIAssignsForGroup[] = "Request_MIDIAssignsForGroup";
inline constexpr char kGetMIDIAssign[] = "Request_GetMIDIAssign";
inline constexpr char kSetMIDIAssign[] = "Command_SetMIDIAssign";
inline constexpr char kBroadcastExternalNotification[] = "Command_BroadcastExternalNotification";
inline constexpr char kExternalNotifications[] = "Request_ExternalNotifications";

// From the component: the answer to every request, and two notifications
// that expect none.
inline constexpr char kMessageResponse[] = "Notify_MessageResponse";
inline constexpr char kHostParameterChange[] = "Notify_HostParameterChange";
inline constexpr char kPresetContentsChanged[] = "Notify_PresetContentsChanged";

}  // namespace QvBridgeMessage

namespace QvBridgeAttr {

// int32: the requester's token id in a request; in a response the request's,
// or -1 when the request had none.
inline constexpr char kMessageID[] = "AttrId_MessageID";
inline constexpr char kResult[] = "AttrId_Result";              // int32
inline constexpr char kResponseData[] = "AttrId_ResponseData";  // the reply record
inline constexpr char kHostIndex[] = "AttrId_HostIndex";        // int32
// float32: a display value in requests, a normalised one in
// "Notify_HostParameterChange".
inline constexpr char kHostParamValue[] = "AttrId_HostParamValue";
inline constexpr char kPluginParamId[] = "AttrId_PluginParamId";        // int32
inline constexpr char kPluginParamValue[] = "AttrId_PluginParamValue";  // 8-byte parameter value
inline constexpr char kGesture[] = "AttrId_Gesture";  // int32: 0 single, 1 begin, 2 perform, 3 end
inline constexpr char kPluginParamClass[] = "AttrId_PluginParamClass";          // int32
inline constexpr char kPluginParamGroup[] = "AttrId_PluginParamGroup";          // int32
inline constexpr char kMidiCC[] = "AttrId_MidiCC";                              // uint8: 0..127, 255 none
inline constexpr char kPath[] = "AttrId_Path";                                  // text with its NUL
inline constexpr char kName[] = "AttrId_Name";                                  // text with its NUL
inline constexpr char kCategory[] = "AttrId_Category";                          // integer attribute
inline constexpr char kIRChannel[] = "AttrId_IRChannel";                        // int32: 0 or 1
inline constexpr char kRelIRPath[] = "AttrId_RelIRPath";                        // text NUL-padded to 4096
inline constexpr char kUserIRFolder[] = "AttrId_UserIRFolder";                  // text NUL-padded to 4096
inline constexpr char kExternalNotification[] = "AttrId_ExternalNotification";  // 16 bytes

}  // namespace QvBridgeAttr

namespace QvBridgeSize {

constexpr uint32_t kInt32 = 4;
constexpr uint32_t kFloat32 = 4;
constexpr uint32_t kParamValue = 8;
constexpr uint32_t kMidiCC = 1;
constexpr uint32_t kNotification = 16;
// The IR texts' fixed size; a text in it is at most 4095 bytes.
constexpr uint32_t kIRText = 4096;
// The largest path or name blob, its NUL included.
constexpr uint32_t kMaxText = 4096;

}  // namespace QvBridgeSize
