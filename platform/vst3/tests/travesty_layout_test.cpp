// Our declarations against travesty's independent ones: ids byte for byte,
// record layouts member by member, result codes and flag values.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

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

// Turns a case label into a name googletest accepts, which means letters, digits and underscores
// only. Each other character becomes one underscore, so "Vst::BusInfo_size" would become
// "Vst__BusInfo_size", and an empty text stays empty. Labels that differ only in replaced
// characters would collapse into the same name, and googletest refuses duplicate names within one
// instantiation.
std::string testName(const std::string& text) {
  std::string name;
  // The cast is needed because isalnum is defined only for unsigned char values and EOF, while a
  // plain char may be negative.
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// ---- interface ids

struct IidCase {
  // Used unchanged as the last part of the test name, so it has to be unique in its list and made
  // of letters, digits and underscores.
  const char* name;
  // Our id object by value; data() gives its sixteen stored bytes.
  Uid ours;
  // Points at travesty's own array and carries no length, so the test supplies the 16 itself. The
  // array has to outlive the case, which holds for travesty's static ids.
  const uint8_t* theirs;
};

// googletest finds this through argument-dependent lookup, so it must stay in the same namespace
// as IidCase. Without it the parameter would be printed as raw bytes, including pointer values
// that can change from run to run.
void PrintTo(const IidCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state. It exists to tie the id cases to their parameter type, since a parameterized
// suite has exactly one.
class TravestyIid : public ::testing::TestWithParam<IidCase> {};

// Compares stored memory rather than the four words of an id, so the byte order inside each word
// has to agree as well. The same words stored low byte first would fail here.
TEST_P(TravestyIid, SameSixteenBytes) {
  // An id may contain zero bytes anywhere, so a string comparison would stop too early.
  EXPECT_EQ(std::memcmp(GetParam().ours.data(), GetParam().theirs, 16), 0);
}

// One entry per interface, pairing our id with travesty's constant by hand because the spelling
// differs, as with IParameterChanges and v3_param_changes_iid. An interface added to our headers
// is compared only once it has an entry here. The lambda puts the label into the test name, so a
// failure reads Interfaces/TravestyIid.SameSixteenBytes/IMessage instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, TravestyIid,
    ::testing::Values(IidCase{"FUnknown", FUnknown::iid, v3_funknown_iid},
                      IidCase{"IPluginBase", IPluginBase::iid, v3_plugin_base_iid},
                      IidCase{"IPluginFactory", IPluginFactory::iid, v3_plugin_factory_iid},
                      IidCase{"IPluginFactory2", IPluginFactory2::iid, v3_plugin_factory_2_iid},
                      IidCase{"IPluginFactory3", IPluginFactory3::iid, v3_plugin_factory_3_iid},
                      IidCase{"IComponent", Vst::IComponent::iid, v3_component_iid},
                      IidCase{"IAudioProcessor", Vst::IAudioProcessor::iid, v3_audio_processor_iid},
                      IidCase{"IConnectionPoint", Vst::IConnectionPoint::iid, v3_connection_point_iid},
                      IidCase{"IMessage", Vst::IMessage::iid, v3_message_iid},
                      IidCase{"IAttributeList", Vst::IAttributeList::iid, v3_attribute_list_iid},
                      IidCase{"IHostApplication", Vst::IHostApplication::iid, v3_host_application_iid},
                      IidCase{"IComponentHandler", Vst::IComponentHandler::iid, v3_component_handler_iid},
                      IidCase{"IEditController", Vst::IEditController::iid, v3_edit_controller_iid},
                      IidCase{"IMidiMapping", Vst::IMidiMapping::iid, v3_midi_mapping_iid},
                      IidCase{"IBStream", IBStream::iid, v3_bstream_iid},
                      IidCase{"IParameterChanges", Vst::IParameterChanges::iid, v3_param_changes_iid},
                      IidCase{"IParamValueQueue", Vst::IParamValueQueue::iid, v3_param_value_queue_iid},
                      IidCase{"IEventList", Vst::IEventList::iid, v3_event_list_iid},
                      IidCase{"IPlugView", IPlugView::iid, v3_plugin_view_iid},
                      IidCase{"IPlugFrame", IPlugFrame::iid, v3_plugin_frame_iid},
                      IidCase{"IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid,
                              v3_plugin_view_content_scale_iid},
                      IidCase{"IRunLoop", Linux::IRunLoop::iid, v3_run_loop_iid},
                      IidCase{"IEventHandler", Linux::IEventHandler::iid, v3_event_handler_iid},
                      IidCase{"ITimerHandler", Linux::ITimerHandler::iid, v3_timer_handler_iid}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- record layouts

struct LayoutCase {
  // The record name followed by "_size", "_alignment" or a member name, or a label written out by
  // hand. It goes through testName before googletest sees it.
  std::string name;
  // A number of bytes in one of three roles: the size of a type, its alignment, or the offset of a
  // member. sizeof, alignof and offsetof all give size_t, so one struct and one test body can
  // serve them all.
  size_t ours;
  size_t theirs;
};

// Adds the label and both numbers to the report. The comparison in the test body mentions only the
// two GetParam() members, which says nothing about the record or the member concerned.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name << ": ours " << c.ours << ", travesty " << c.theirs;
}

// Kept apart from TravestyIid because its parameter is a LayoutCase.
class TravestyLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TravestyLayout, SameBytes) {
  // For an offset, a difference means that something before the member is absent, out of order, of
  // another width or padded differently. For a size, the difference may also lie in the last
  // member or the tail padding. When several members of one record fail, the first in declaration
  // order is the one to look at, since a shift carries on to those behind it.
  EXPECT_EQ(GetParam().ours, GetParam().theirs);
}

// Expands to two cases with a comma between them, so one use fills two arguments of Values:
// IW_SIZE(Chord, v3_chord) gives Chord_size and Chord_alignment. The list itself supplies the
// comma after it. Alignment is compared too because equal sizes do not prove it, and a record used
// as a member, as Chord is in ProcessContext, can shift its neighbours when its alignment changes.
// The label is the first argument exactly as typed, and the using declarations below let the Vst
// records be typed without a qualifier.
#define IW_SIZE(Ours, Theirs)                                                           \
  LayoutCase{#Ours "_size", sizeof(Ours), sizeof(Theirs)},                              \
      LayoutCase {                                                                      \
    #Ours "_alignment", alignof(Ours), alignof(Theirs)                                  \
  }
// One case for where a single member starts on each side. IW_AT(ProcessSetup, maxSamplesPerBlock,
// v3_process_setup, max_block_size) gives the label ProcessSetup_maxSamplesPerBlock and the two
// offsets. Going member by member finds two equally wide neighbours in the wrong order, which
// leaves the size of the record unchanged. Only the start is compared, so the width of a member
// shows through the offset of the next one or through the total size.
#define IW_AT(Ours, ourMember, Theirs, theirMember) \
  LayoutCase { #Ours "_" #ourMember, offsetof(Ours, ourMember), offsetof(Theirs, theirMember) }

using Vst::AudioBusBuffers;
using Vst::BusInfo;
using Vst::Chord;
using Vst::FrameRate;
using Vst::ParameterInfo;
using Vst::ProcessContext;
using Vst::ProcessData;
using Vst::ProcessSetup;
using Vst::RoutingInfo;

// Each record begins with IW_SIZE and goes on with its members. An entry also states which names
// mean the same field: numSamples and nframes, tempo and bpm, systemTime and system_time_ns, or
// PClassInfoW and v3_class_info_3 for whole records. A member added to one of our records needs
// its own IW_AT entry, because otherwise only the size case or a later offset can react to it. The
// four entries at the end are types with no members to list, so they are compared by size alone.
INSTANTIATE_TEST_SUITE_P(
    Records, TravestyLayout,
    ::testing::Values(
        IW_SIZE(PFactoryInfo, v3_factory_info), IW_AT(PFactoryInfo, vendor, v3_factory_info, vendor),
        IW_AT(PFactoryInfo, url, v3_factory_info, url), IW_AT(PFactoryInfo, email, v3_factory_info, email),
        IW_AT(PFactoryInfo, flags, v3_factory_info, flags),

        IW_SIZE(PClassInfo, v3_class_info), IW_AT(PClassInfo, cid, v3_class_info, class_id),
        IW_AT(PClassInfo, cardinality, v3_class_info, cardinality),
        IW_AT(PClassInfo, category, v3_class_info, category), IW_AT(PClassInfo, name, v3_class_info, name),

        IW_SIZE(PClassInfo2, v3_class_info_2), IW_AT(PClassInfo2, cid, v3_class_info_2, class_id),
        IW_AT(PClassInfo2, cardinality, v3_class_info_2, cardinality),
        IW_AT(PClassInfo2, category, v3_class_info_2, category), IW_AT(PClassInfo2, name, v3_class_info_2, name),
        IW_AT(PClassInfo2, classFlags, v3_class_info_2, class_flags),
        IW_AT(PClassInfo2, subCategories, v3_class_info_2, sub_categories),
        IW_AT(PClassInfo2, vendor, v3_class_info_2, vendor), IW_AT(PClassInfo2, version, v3_class_info_2, version),
        IW_AT(PClassInfo2, sdkVersion, v3_class_info_2, sdk_version),

        IW_SIZE(PClassInfoW, v3_class_info_3), IW_AT(PClassInfoW, cid, v3_class_info_3, class_id),
        IW_AT(PClassInfoW, cardinality, v3_class_info_3, cardinality),
        IW_AT(PClassInfoW, category, v3_class_info_3, category), IW_AT(PClassInfoW, name, v3_class_info_3, name),
        IW_AT(PClassInfoW, classFlags, v3_class_info_3, class_flags),
        IW_AT(PClassInfoW, subCategories, v3_class_info_3, sub_categories),
        IW_AT(PClassInfoW, vendor, v3_class_info_3, vendor), IW_AT(PClassInfoW, version, v3_class_info_3, version),
        IW_AT(PClassInfoW, sdkVersion, v3_class_info_3, sdk_version),

        IW_SIZE(ProcessSetup, v3_process_setup), IW_AT(ProcessSetup, processMode, v3_process_setup, process_mode),
        IW_AT(ProcessSetup, symbolicSampleSize, v3_process_setup, symbolic_sample_size),
        IW_AT(ProcessSetup, maxSamplesPerBlock, v3_process_setup, max_block_size),
        IW_AT(ProcessSetup, sampleRate, v3_process_setup, sample_rate),

        IW_SIZE(AudioBusBuffers, v3_audio_bus_buffers),
        IW_AT(AudioBusBuffers, numChannels, v3_audio_bus_buffers, num_channels),
        IW_AT(AudioBusBuffers, silenceFlags, v3_audio_bus_buffers, channel_silence_bitset),
        IW_AT(AudioBusBuffers, channelBuffers32, v3_audio_bus_buffers, channel_buffers_32),
        IW_AT(AudioBusBuffers, channelBuffers64, v3_audio_bus_buffers, channel_buffers_64),

        IW_SIZE(ProcessData, v3_process_data), IW_AT(ProcessData, processMode, v3_process_data, process_mode),
        IW_AT(ProcessData, symbolicSampleSize, v3_process_data, symbolic_sample_size),
        IW_AT(ProcessData, numSamples, v3_process_data, nframes),
        IW_AT(ProcessData, numInputs, v3_process_data, num_input_buses),
        IW_AT(ProcessData, numOutputs, v3_process_data, num_output_buses),
        IW_AT(ProcessData, inputs, v3_process_data, inputs), IW_AT(ProcessData, outputs, v3_process_data, outputs),
        IW_AT(ProcessData, inputParameterChanges, v3_process_data, input_params),
        IW_AT(ProcessData, outputParameterChanges, v3_process_data, output_params),
        IW_AT(ProcessData, inputEvents, v3_process_data, input_events),
        IW_AT(ProcessData, outputEvents, v3_process_data, output_events),
        IW_AT(ProcessData, processContext, v3_process_data, ctx),

        IW_SIZE(ProcessContext, v3_process_context), IW_AT(ProcessContext, state, v3_process_context, state),
        IW_AT(ProcessContext, sampleRate, v3_process_context, sample_rate),
        IW_AT(ProcessContext, projectTimeSamples, v3_process_context, project_time_in_samples),
        IW_AT(ProcessContext, systemTime, v3_process_context, system_time_ns),
        IW_AT(ProcessContext, continuousTimeSamples, v3_process_context, continuous_time_in_samples),
        IW_AT(ProcessContext, projectTimeMusic, v3_process_context, project_time_quarters),
        IW_AT(ProcessContext, barPositionMusic, v3_process_context, bar_position_quarters),
        IW_AT(ProcessContext, cycleStartMusic, v3_process_context, cycle_start_quarters),
        IW_AT(ProcessContext, cycleEndMusic, v3_process_context, cycle_end_quarters),
        IW_AT(ProcessContext, tempo, v3_process_context, bpm),
        IW_AT(ProcessContext, timeSigNumerator, v3_process_context, time_sig_numerator),
        IW_AT(ProcessContext, timeSigDenominator, v3_process_context, time_sig_denom),
        IW_AT(ProcessContext, chord, v3_process_context, chord),
        IW_AT(ProcessContext, smpteOffsetSubframes, v3_process_context, smpte_offset_subframes),
        IW_AT(ProcessContext, frameRate, v3_process_context, frame_rate),
        IW_AT(ProcessContext, samplesToNextClock, v3_process_context, samples_to_next_clock),
        IW_SIZE(Chord, v3_chord), IW_AT(Chord, keyNote, v3_chord, key_note),
        IW_AT(Chord, rootNote, v3_chord, root_note), IW_AT(Chord, chordMask, v3_chord, chord_mask),
        IW_SIZE(FrameRate, v3_frame_rate), IW_AT(FrameRate, framesPerSecond, v3_frame_rate, fps),
        IW_AT(FrameRate, flags, v3_frame_rate, flags),

        IW_SIZE(ParameterInfo, v3_param_info), IW_AT(ParameterInfo, id, v3_param_info, param_id),
        IW_AT(ParameterInfo, title, v3_param_info, title),
        IW_AT(ParameterInfo, shortTitle, v3_param_info, short_title),
        IW_AT(ParameterInfo, units, v3_param_info, units),
        IW_AT(ParameterInfo, stepCount, v3_param_info, step_count),
        IW_AT(ParameterInfo, defaultNormalizedValue, v3_param_info, default_normalised_value),
        IW_AT(ParameterInfo, unitId, v3_param_info, unit_id), IW_AT(ParameterInfo, flags, v3_param_info, flags),

        IW_SIZE(BusInfo, v3_bus_info), IW_AT(BusInfo, mediaType, v3_bus_info, media_type),
        IW_AT(BusInfo, direction, v3_bus_info, direction),
        IW_AT(BusInfo, channelCount, v3_bus_info, channel_count), IW_AT(BusInfo, name, v3_bus_info, bus_name),
        IW_AT(BusInfo, busType, v3_bus_info, bus_type), IW_AT(BusInfo, flags, v3_bus_info, flags),

        IW_SIZE(RoutingInfo, v3_routing_info), IW_AT(RoutingInfo, mediaType, v3_routing_info, media_type),
        IW_AT(RoutingInfo, busIndex, v3_routing_info, bus_idx), IW_AT(RoutingInfo, channel, v3_routing_info, channel),

        IW_SIZE(ViewRect, v3_view_rect), IW_AT(ViewRect, left, v3_view_rect, left),
        IW_AT(ViewRect, top, v3_view_rect, top), IW_AT(ViewRect, right, v3_view_rect, right),
        IW_AT(ViewRect, bottom, v3_view_rect, bottom),

        LayoutCase{"String128_size", sizeof(Vst::String128), sizeof(v3_str_128)},
        LayoutCase{"TUID_size", sizeof(TUID), sizeof(v3_tuid)},
        LayoutCase{"TBool_size", sizeof(TBool), sizeof(v3_bool)},
        LayoutCase{"SpeakerArrangement_size", sizeof(Vst::SpeakerArrangement), sizeof(v3_speaker_arrangement)}),
    [](const auto& info) { return testName(info.param.name); });

// The sizes measured on this platform's travesty build, so that a change on
// both sides at once is still caught.
TEST(TravestyLayoutSizes, MatchTheMeasuredLinuxSizes) {
  // Five 32-bit fields take 20 bytes, 4 bytes of padding bring the first pointer to offset 24, and
  // seven 8-byte pointers end at 24 + 56 = 80. The number therefore belongs to 64-bit builds;
  // 4-byte pointers would give 20 + 28 = 48.
  EXPECT_EQ(sizeof(ProcessData), 80u);
  // processContext is the seventh pointer, so six others lie between it and offset 24: 24 + 6 * 8
  // = 72.
  EXPECT_EQ(offsetof(ProcessData, processContext), 72u);
  // A 4-byte id, three texts of 256 bytes and a 4-byte step count reach 4 + 768 + 4 = 776. That is
  // a multiple of 8, so the double follows without padding, and with the two 32-bit fields after
  // it the record ends at 776 + 8 + 8 = 792.
  EXPECT_EQ(sizeof(ParameterInfo), 792u);
  // Made of character arrays and 32-bit values that fall on multiples of 4, so nothing is padded.
  // Id, cardinality, category and name take 16 + 4 + 32 + 64 = 116, the class flags 4, the
  // subcategories 128, and vendor, version and SDK version 64 each: 116 + 4 + 128 + 192 = 440.
  EXPECT_EQ(sizeof(PClassInfo2), 440u);
}

// ---- result codes and flag values

struct ValueCase {
  // Part of the test name without going through testName, so the same limits apply as in IidCase.
  const char* name;
  // One signed 64-bit type takes the negative kNoInterface as well as the flag bits.
  // ValueCase{...} is brace initialization, which refuses narrowing, so a constant that did not
  // fit would stop the build instead of being compared after wrapping.
  int64_t ours;
  // Travesty's constant, or a plain number where the list pins the value itself, as for the Linux
  // result codes and kManyInstances.
  int64_t theirs;
};

// Prints decimal numbers, so a flag appears as its value, for example 32, and not as a bit
// position.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name << ": ours " << c.ours << ", theirs " << c.theirs;
}

// Shared by three instantiations below. Their prefixes keep the tests apart, which is why
// kNoInterface and the other result codes may appear in two of them.
class TravestyValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TravestyValue, SameValue) {
  // Both members are already int64_t, so the mixture of enumerators, typed constants and macros
  // behind them causes no comparison between signed and unsigned types.
  EXPECT_EQ(GetParam().ours, GetParam().theirs);
}

// Result codes cross the interface as bare numbers, so the numbers have to agree, whatever the
// names. kResultOk and kResultTrue are both listed although they share the value 0, because each
// has its own constant on travesty's side. This list only proves that the two sides agree; if both
// moved to another platform's codes it would still pass, and the literal numbers in the next
// instantiation would fail.
INSTANTIATE_TEST_SUITE_P(
    ResultCodes, TravestyValue,
    ::testing::Values(ValueCase{"kNoInterface", kNoInterface, V3_NO_INTERFACE},
                      ValueCase{"kResultOk", kResultOk, V3_OK}, ValueCase{"kResultTrue", kResultTrue, V3_TRUE},
                      ValueCase{"kResultFalse", kResultFalse, V3_FALSE},
                      ValueCase{"kInvalidArgument", kInvalidArgument, V3_INVALID_ARG},
                      ValueCase{"kNotImplemented", kNotImplemented, V3_NOT_IMPLEMENTED},
                      ValueCase{"kInternalError", kInternalError, V3_INTERNAL_ERR},
                      ValueCase{"kNotInitialized", kNotInitialized, V3_NOT_INITIALIZED},
                      ValueCase{"kOutOfMemory", kOutOfMemory, V3_NOMEM}),
    [](const auto& info) { return std::string(info.param.name); });

// The Linux codes themselves: small integers, never Windows HRESULTs.
INSTANTIATE_TEST_SUITE_P(
    LinuxResultCodes, TravestyValue,
    ::testing::Values(ValueCase{"kNoInterface", kNoInterface, -1}, ValueCase{"kResultOk", kResultOk, 0},
                      ValueCase{"kResultTrue", kResultTrue, 0}, ValueCase{"kResultFalse", kResultFalse, 1},
                      ValueCase{"kInvalidArgument", kInvalidArgument, 2},
                      ValueCase{"kNotImplemented", kNotImplemented, 3},
                      ValueCase{"kInternalError", kInternalError, 4},
                      ValueCase{"kNotInitialized", kNotInitialized, 5},
                      ValueCase{"kOutOfMemory", kOutOfMemory, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Bits and enumerators that travel as plain integers in arguments and record fields: speakers, bus
// kinds, processing modes, context state, restart flags, parameter flags, seek modes and class
// flags. The layout cases cannot notice a wrong value here, since a flags field is equally wide
// whatever its bits mean. BusInfo, ProcessContext and ParameterInfo are reachable without Vst::
// through the using declarations above the records. kManyInstances is compared with a literal, the
// largest 32-bit signed value.
INSTANTIATE_TEST_SUITE_P(
    Flags, TravestyValue,
    ::testing::Values(
        ValueCase{"kSpeakerL", Vst::kSpeakerL, V3_SPEAKER_L}, ValueCase{"kSpeakerR", Vst::kSpeakerR, V3_SPEAKER_R},
        ValueCase{"kSpeakerC", Vst::kSpeakerC, V3_SPEAKER_C},
        ValueCase{"kSpeakerLfe", Vst::kSpeakerLfe, V3_SPEAKER_LFE},
        ValueCase{"kSpeakerLs", Vst::kSpeakerLs, V3_SPEAKER_LS},
        ValueCase{"kSpeakerRs", Vst::kSpeakerRs, V3_SPEAKER_RS},
        ValueCase{"kSpeakerLc", Vst::kSpeakerLc, V3_SPEAKER_LC},
        ValueCase{"kSpeakerRc", Vst::kSpeakerRc, V3_SPEAKER_RC}, ValueCase{"kSpeakerS", Vst::kSpeakerS, V3_SPEAKER_S},
        ValueCase{"kSpeakerSl", Vst::kSpeakerSl, V3_SPEAKER_SL},
        ValueCase{"kSpeakerSr", Vst::kSpeakerSr, V3_SPEAKER_SR},
        ValueCase{"kSpeakerTc", Vst::kSpeakerTc, V3_SPEAKER_TC},
        ValueCase{"kSpeakerTfl", Vst::kSpeakerTfl, V3_SPEAKER_TFL},
        ValueCase{"kSpeakerTfc", Vst::kSpeakerTfc, V3_SPEAKER_TFC},
        ValueCase{"kSpeakerTfr", Vst::kSpeakerTfr, V3_SPEAKER_TFR},
        ValueCase{"kSpeakerTrl", Vst::kSpeakerTrl, V3_SPEAKER_TRL},
        ValueCase{"kSpeakerTrc", Vst::kSpeakerTrc, V3_SPEAKER_TRC},
        ValueCase{"kSpeakerTrr", Vst::kSpeakerTrr, V3_SPEAKER_TRR},
        ValueCase{"kSpeakerLfe2", Vst::kSpeakerLfe2, V3_SPEAKER_LFE2},
        ValueCase{"kSpeakerM", Vst::kSpeakerM, V3_SPEAKER_M}, ValueCase{"kAudio", Vst::kAudio, V3_AUDIO},
        ValueCase{"kEvent", Vst::kEvent, V3_EVENT}, ValueCase{"kInput", Vst::kInput, V3_INPUT},
        ValueCase{"kOutput", Vst::kOutput, V3_OUTPUT}, ValueCase{"kMain", Vst::kMain, V3_MAIN},
        ValueCase{"kAux", Vst::kAux, V3_AUX},
        ValueCase{"kDefaultActive", BusInfo::kDefaultActive, V3_DEFAULT_ACTIVE},
        ValueCase{"kIsControlVoltage", BusInfo::kIsControlVoltage, V3_IS_CONTROL_VOLTAGE},
        ValueCase{"kSimple", Vst::kSimple, V3_SIMPLE}, ValueCase{"kAdvanced", Vst::kAdvanced, V3_ADVANCED},
        ValueCase{"kOfflineProcessing", Vst::kOfflineProcessing, V3_OFFLINE_PROCESSING},
        ValueCase{"kRealtime", Vst::kRealtime, V3_REALTIME}, ValueCase{"kPrefetch", Vst::kPrefetch, V3_PREFETCH},
        ValueCase{"kOffline", Vst::kOffline, V3_OFFLINE}, ValueCase{"kSample32", Vst::kSample32, V3_SAMPLE_32},
        ValueCase{"kSample64", Vst::kSample64, V3_SAMPLE_64},
        ValueCase{"kPlaying", ProcessContext::kPlaying, V3_PROCESS_CTX_PLAYING},
        ValueCase{"kCycleActive", ProcessContext::kCycleActive, V3_PROCESS_CTX_CYCLE_ACTIVE},
        ValueCase{"kRecording", ProcessContext::kRecording, V3_PROCESS_CTX_RECORDING},
        ValueCase{"kSystemTimeValid", ProcessContext::kSystemTimeValid, V3_PROCESS_CTX_SYSTEM_TIME_VALID},
        ValueCase{"kProjectTimeMusicValid", ProcessContext::kProjectTimeMusicValid,
                  V3_PROCESS_CTX_PROJECT_TIME_VALID},
        ValueCase{"kTempoValid", ProcessContext::kTempoValid, V3_PROCESS_CTX_TEMPO_VALID},
        ValueCase{"kBarPositionValid", ProcessContext::kBarPositionValid, V3_PROCESS_CTX_BAR_POSITION_VALID},
        ValueCase{"kCycleValid", ProcessContext::kCycleValid, V3_PROCESS_CTX_CYCLE_VALID},
        ValueCase{"kTimeSigValid", ProcessContext::kTimeSigValid, V3_PROCESS_CTX_TIME_SIG_VALID},
        ValueCase{"kSmpteValid", ProcessContext::kSmpteValid, V3_PROCESS_CTX_SMPTE_VALID},
        ValueCase{"kClockValid", ProcessContext::kClockValid, V3_PROCESS_CTX_NEXT_CLOCK_VALID},
        ValueCase{"kContTimeValid", ProcessContext::kContTimeValid, V3_PROCESS_CTX_CONT_TIME_VALID},
        ValueCase{"kChordValid", ProcessContext::kChordValid, V3_PROCESS_CTX_CHORD_VALID},
        ValueCase{"kReloadComponent", Vst::kReloadComponent, V3_RESTART_RELOAD_COMPONENT},
        ValueCase{"kIoChanged", Vst::kIoChanged, V3_RESTART_IO_CHANGED},
        ValueCase{"kParamValuesChanged", Vst::kParamValuesChanged, V3_RESTART_PARAM_VALUES_CHANGED},
        ValueCase{"kLatencyChanged", Vst::kLatencyChanged, V3_RESTART_LATENCY_CHANGED},
        ValueCase{"kParamTitlesChanged", Vst::kParamTitlesChanged, V3_RESTART_PARAM_TITLES_CHANGED},
        ValueCase{"kMidiCCAssignmentChanged", Vst::kMidiCCAssignmentChanged,
                  V3_RESTART_MIDI_CC_ASSIGNMENT_CHANGED},
        ValueCase{"kNoteExpressionChanged", Vst::kNoteExpressionChanged, V3_RESTART_NOTE_EXPRESSION_CHANGED},
        ValueCase{"kIoTitlesChanged", Vst::kIoTitlesChanged, V3_RESTART_IO_TITLES_CHANGED},
        ValueCase{"kPrefetchableSupportChanged", Vst::kPrefetchableSupportChanged,
                  V3_RESTART_PREFETCHABLE_SUPPORT_CHANGED},
        ValueCase{"kRoutingInfoChanged", Vst::kRoutingInfoChanged, V3_RESTART_ROUTING_INFO_CHANGED},
        ValueCase{"kCanAutomate", ParameterInfo::kCanAutomate, V3_PARAM_CAN_AUTOMATE},
        ValueCase{"kIsReadOnly", ParameterInfo::kIsReadOnly, V3_PARAM_READ_ONLY},
        ValueCase{"kIsWrapAround", ParameterInfo::kIsWrapAround, V3_PARAM_WRAP_AROUND},
        ValueCase{"kIsList", ParameterInfo::kIsList, V3_PARAM_IS_LIST},
        ValueCase{"kIsHidden", ParameterInfo::kIsHidden, V3_PARAM_IS_HIDDEN},
        ValueCase{"kIsProgramChange", ParameterInfo::kIsProgramChange, V3_PARAM_PROGRAM_CHANGE},
        ValueCase{"kIsBypass", ParameterInfo::kIsBypass, V3_PARAM_IS_BYPASS},
        ValueCase{"kIBSeekSet", IBStream::kIBSeekSet, V3_SEEK_SET},
        ValueCase{"kIBSeekCur", IBStream::kIBSeekCur, V3_SEEK_CUR},
        ValueCase{"kIBSeekEnd", IBStream::kIBSeekEnd, V3_SEEK_END},
        ValueCase{"kClassDistributable", kClassDistributable, V3_DISTRIBUTABLE},
        ValueCase{"kClassSimpleModeSupported", kClassSimpleModeSupported, V3_SIMPLE_MODE},
        ValueCase{"kManyInstances", PClassInfo::kManyInstances, 0x7FFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

// Platform types are passed to a view as C strings, so they have to match by content. EXPECT_STREQ
// compares the characters, whereas EXPECT_EQ would compare the addresses of two separate literals.
TEST(TravestyPlatformTypes, SameTexts) {
  EXPECT_STREQ(kPlatformTypeHWND, V3_VIEW_PLATFORM_TYPE_HWND);
  EXPECT_STREQ(kPlatformTypeNSView, V3_VIEW_PLATFORM_TYPE_NSVIEW);
  // Our name ends in ID and travesty's macro in X11, but only the text counts, which the view
  // cases of the vtable tests spell out as X11EmbedWindowID.
  EXPECT_STREQ(kPlatformTypeX11EmbedWindowID, V3_VIEW_PLATFORM_TYPE_X11);
}

}  // namespace
