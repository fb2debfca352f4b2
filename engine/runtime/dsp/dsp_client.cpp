// The DSP client table: the 30 commands the host side gives an engine
// context. A command that fails writes no reply.
#include <cstring>

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/dsp/engine_values.h"
#include "engine/runtime/programs/program.h"

namespace {

typedef TorsaCore_Command_Server Server;

// Answers commands that carry no reply id; those given a replyId send that id back through
// replyEmpty or with their data.
TorsaCore_Result ack(Server* s) { return dspcmd_writeReply(s, TORSACORE_REPLY_ACK, nullptr, 0); }

TorsaCore_Result replyEmpty(Server* s, int32_t replyId) { return dspcmd_writeReply(s, replyId, nullptr, 0); }

// Reads exactly length bytes; a read error is returned, fewer bytes -41.
TorsaCore_Result readAll(TorsaCore_Stream* stream, void* buffer, uint64_t length) {
  if (stream == nullptr || stream->ops == nullptr || stream->ops->read == nullptr) return TORSACORE_E_NO_HANDLER;
  uint64_t done = 0;
  while (done < length) {
    // A read may give less than was asked for, so the loop goes on from done. With length 100 and
    // a first read of 60, the second asks for 40 bytes at offset 60. A length of 0 succeeds
    // without reading.
    const int64_t n = stream->ops->read(stream, static_cast<uint8_t*>(buffer) + done, length - done);
    if (n < 0) return static_cast<TorsaCore_Result>(n);
    // Zero means the stream has ended; without this return the loop would never finish.
    if (n == 0) return TORSACORE_E_SHORT_READ;
    done += static_cast<uint64_t>(n);
  }
  return TORSACORE_OK;
}

// Writes *port only on success, so callers must look at the result before using the port.
TorsaCore_Result portOf(Server* s, uint32_t handle, uint32_t* port) {
  TorsaCore_Handle_Slot* slot = nullptr;
  const TorsaCore_Result rc = dspcmd_usableSlot(s, handle, &slot);
  if (rc == TORSACORE_OK) *port = slot->port;
  return rc;
}

TorsaCore_Result loadGraphTemplate(Server* s, TorsaCore_Stream* stream, uint64_t length, uint32_t templateNumber,
                                   uint32_t handle, int32_t replyId) {
  // Tested before the lock is taken and the graph dropped, so an image that is too long leaves the
  // running graph alone and the stream unread.
  if (length > s->graphImageBytes) return TORSACORE_E_TOO_LONG;
  // The running graph's records live in the image buffer: it stops before
  // the read overwrites them, and the control step waits until the new one
  // is bound. A read that fails leaves no graph, not a corrupted one.
  os_mutexLock(&s->program->lock);
  graph_dropImage(s->program->graph);
  TorsaCore_Result rc = readAll(stream, s->graphImage, length);
  uint32_t root = 0;
  if (rc == TORSACORE_OK) {
    // A handle outside the table is skipped here but still reaches dspcmd_setHandle below, whose
    // result then decides the command although the graph is already loaded.
    if (handle < s->handleCount) dspcmd_clearHandle(s, handle);
    rc = prog_loadGraph(s->program, s->graphImage, length, templateNumber, &root);
  }
  // Unlocked before rc is examined, so a failed read or load cannot leave the program locked.
  os_mutexUnlock(&s->program->lock);
  if (rc != TORSACORE_OK) return rc;
  rc = dspcmd_setHandle(s, handle, root);
  if (rc != TORSACORE_OK) return rc;
  return replyEmpty(s, replyId);
}

TorsaCore_Result loadGraph(Server* s, TorsaCore_Stream* stream, uint64_t length, uint32_t handle, int32_t replyId) {
  return loadGraphTemplate(s, stream, length, 0, handle, replyId);
}

TorsaCore_Result loadProgram(Server* s, uint32_t handle, TorsaCore_Stream* stream, uint64_t length,
                             int32_t replyId) {
  if (length > s->programImageBytes) return TORSACORE_E_TOO_LONG;
  // The image is read before the handle is checked, so a command with a bad handle has still taken
  // its bytes from the stream.
  TorsaCore_Result rc = readAll(stream, s->programImage, length);
  if (rc != TORSACORE_OK) return rc;
  // Port 0 marks a handle with nothing bound to it. The slot is tested directly here and in
  // retype, not through portOf.
  if (handle >= s->handleCount || s->handles[handle].port == 0) return TORSACORE_E_BAD_HANDLE;
  dspcmd_markReady(s, handle);
  rc = prog_bindImage(s->program, s->handles[handle].port, s->programImage, length);
  if (rc != TORSACORE_OK) return rc;
  dspcmd_markReady(s, handle);
  return replyEmpty(s, replyId);
}

TorsaCore_Result retype(Server* s, uint32_t handle, uint32_t type) {
  if (handle >= s->handleCount || s->handles[handle].port == 0) return TORSACORE_E_BAD_HANDLE;
  dspcmd_markReady(s, handle);
  const TorsaCore_Result rc = prog_retypeHandle(s->program, s->handles[handle].port, type);
  return rc != TORSACORE_OK ? rc : ack(s);
}

TorsaCore_Result linkPorts(Server* s, uint32_t handle, uint32_t source, uint32_t destination, int32_t replyId) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  if (rc == TORSACORE_OK) rc = prog_linkPorts(s->program, port, source, destination);
  return rc != TORSACORE_OK ? rc : replyEmpty(s, replyId);
}

TorsaCore_Result childPort(Server* s, uint32_t handle, uint32_t n, uint32_t target, int32_t replyId) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  if (rc != TORSACORE_OK) return rc;
  // The target is cleared before the lookup, so it stays cleared when there is no such child. The
  // parent's port is already a local copy, so the lookup does not depend on the slot even when
  // target equals handle.
  dspcmd_clearHandle(s, target);
  uint32_t child = 0;
  rc = prog_childPort(s->program, port, n, &child);
  if (rc == TORSACORE_OK) rc = dspcmd_setHandle(s, target, child);
  return rc != TORSACORE_OK ? rc : replyEmpty(s, replyId);
}

TorsaCore_Result sendValue(Server* s, uint32_t handle, int32_t inletId, const void* value) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  if (rc == TORSACORE_OK) rc = prog_routeValue(s->program, port, inletId, value);
  // Only a negative result is an error; a positive one from the routing is acknowledged like 0.
  return rc < 0 ? rc : ack(s);
}

TorsaCore_Result setPortValue(Server* s, uint32_t handle, uint32_t index, const void* value) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  if (rc == TORSACORE_OK) rc = prog_setPortValue(s->program, port, index, value);
  return rc < 0 ? rc : ack(s);
}

// Replies with the n words a read gave.
TorsaCore_Result replyWords(Server* s, int32_t replyId, TorsaCore_Result n, const uint32_t* words) {
  // n is a word count or a negative error. Three words become a 12-byte reply, and 0 words an
  // empty one.
  if (n < 0) return n;
  if (n > TORSACORE_READ_MAX_WORDS) n = TORSACORE_READ_MAX_WORDS;
  return dspcmd_writeReply(s, replyId, words, uint64_t(n) * 4);
}

TorsaCore_Result readInlet(Server* s, uint32_t handle, int32_t inletId, int32_t replyId) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  if (rc != TORSACORE_OK) return rc;
  uint32_t words[TORSACORE_READ_MAX_WORDS];
  // The inner call fills words before replyWords starts, and words is passed as a pointer, so the
  // order in which the arguments are evaluated does not matter.
  return replyWords(s, replyId, prog_readThroughInlet(s->program, port, inletId, words), words);
}

TorsaCore_Result readOutlet(Server* s, uint32_t handle, int32_t outletId, int32_t replyId) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  if (rc != TORSACORE_OK) return rc;
  uint32_t words[TORSACORE_READ_MAX_WORDS];
  return replyWords(s, replyId, prog_readThroughOutlet(s->program, port, outletId, words), words);
}

TorsaCore_Result setEnvFlag(Server* s, uint32_t handle, uint32_t bit, int32_t on) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  if (rc == TORSACORE_OK) rc = prog_setEnvFlag(s->program, port, bit, on);
  return rc != TORSACORE_OK ? rc : ack(s);
}

TorsaCore_Result writeOutlet(Server* s, uint32_t handle, int32_t outletId, const uint32_t* data, uint32_t count) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  // The program call takes a signed count; anything above INT32_MAX would turn negative in the
  // cast.
  if (rc == TORSACORE_OK && count > INT32_MAX) rc = TORSACORE_E_BAD_ARG;
  if (rc == TORSACORE_OK) rc = prog_writeThroughOutlet(s->program, port, outletId, data, static_cast<int32_t>(count));
  return rc < 0 ? rc : ack(s);
}

// No acknowledgement is written here; dspcmd_subscribe's result is the command's result.
TorsaCore_Result subscribe(Server* s, uint32_t handle, int32_t valueIndex, int32_t tag) {
  return dspcmd_subscribe(s, handle, valueIndex, tag);
}

// Takes no value index: the release is given the whole slot, not one subscription.
TorsaCore_Result unsubscribe(Server* s, uint32_t handle) {
  TorsaCore_Handle_Slot* slot = nullptr;
  const TorsaCore_Result rc = dspcmd_usableSlot(s, handle, &slot);
  if (rc != TORSACORE_OK) return rc;
  dspcmd_releaseSubscriptions(s, slot);
  return ack(s);
}

TorsaCore_Result readReply(Server* s, TorsaCore_Reply_Read* read) { return dspcmd_readReply(s, read); }

TorsaCore_Result ping12(Server* s, int32_t replyId) {
  static const uint8_t kZeros[12] = {};
  return dspcmd_writeReply(s, replyId, kZeros, sizeof kZeros);
}

TorsaCore_Result ping8(Server* s, int32_t replyId) {
  static const uint8_t kZeros[8] = {};
  return dspcmd_writeReply(s, replyId, kZeros, sizeof kZeros);
}

// Replies with the offset that nodeSetValue and nodeReadState take. Those two go straight to the
// program with it and check no handle.
TorsaCore_Result nodeOffset(Server* s, uint32_t handle, uint32_t nodeIndex, int32_t replyId) {
  uint32_t port = 0;
  TorsaCore_Result rc = portOf(s, handle, &port);
  uint32_t offset = 0;
  if (rc == TORSACORE_OK) rc = prog_nodeOffset(s->program, port, nodeIndex, &offset);
  return rc != TORSACORE_OK ? rc : dspcmd_writeReply(s, replyId, &offset, sizeof offset);
}

TorsaCore_Result nodeSetValue(Server* s, uint32_t offset, int32_t index, const void* value) {
  const TorsaCore_Result rc = prog_nodeSetValue(s->program, offset, index, value);
  return rc < 0 ? rc : ack(s);
}

TorsaCore_Result nodeReadState(Server* s, uint32_t offset, int32_t index, int32_t replyId) {
  uint32_t words[TORSACORE_READ_MAX_WORDS];
  return replyWords(s, replyId, prog_nodeReadState(s->program, offset, index, words), words);
}

// The bytes a code's value data must hold; the value table reads that much.
bool holdsValue(int32_t code, const void* data, uint64_t length) {
  if (data == nullptr) return false;
  if (code != TORSACORE_VALUE_IR_LOAD) return length >= 4;
  // Must come before the copy of the tap count, and keeps length - 16 below from wrapping.
  if (length < 16) return false;
  uint32_t taps = 0;
  std::memcpy(&taps, static_cast<const uint8_t*>(data) + 8, 4);
  // The product is taken in 64 bits; in 32 bits, 0x40000000 taps would wrap to 0 and pass.
  return length - 16 >= uint64_t{taps} * 4 || taps > TORSACORE_IR_TAPS;
}

TorsaCore_Result setEngineValue(Server* s, int32_t code, const void* data, uint64_t length) {
  if (s->setByCode == nullptr) return TORSACORE_E_NO_HANDLER;
  if (!holdsValue(code, data, length)) return TORSACORE_E_TOO_LONG;
  return s->setByCode(s->engine, code, data);
}

TorsaCore_Result getEngineValue(Server* s, int32_t code, int32_t replyId) {
  if (s->getByCode == nullptr) return TORSACORE_E_NO_HANDLER;
  // Zeroed so that bytes the getter counts but does not write go out as zeros.
  uint32_t out[TORSACORE_READ_MAX_WORDS] = {};
  const TorsaCore_Result n = s->getByCode(s->engine, code, out);
  if (n < 0) return n;
  // Here n counts bytes, not words as in replyWords.
  const uint64_t bytes = uint64_t(n) < sizeof out ? uint64_t(n) : sizeof out;
  return dspcmd_writeReply(s, replyId, out, bytes);
}

// Begin and commit keep no state and write no reply; sendBatch gets all its records in one call.
TorsaCore_Result batchBegin(Server*) { return TORSACORE_OK; }
TorsaCore_Result batchCommit(Server*) { return TORSACORE_OK; }

// Routes the records in order, each through its own handle. The first error ends the batch without
// an acknowledgement, and records before it stay routed. An empty batch is acknowledged.
TorsaCore_Result sendBatch(Server* s, const TorsaCore_Batch_Value* records, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t port = 0;
    TorsaCore_Result rc = portOf(s, records[i].handle, &port);
    if (rc == TORSACORE_OK) rc = prog_routeValue(s->program, port, records[i].inletId, &records[i].value);
    if (rc < 0) return rc;
  }
  return ack(s);
}

TorsaCore_Result setReplyCallback(Server* s, TorsaCore_Reply_Callback callback, void* context) {
  // Callback and context change together under the lock, so a thread that holds it never sees one
  // without the other.
  os_mutexLock(&s->replyLock);
  s->replyCallback = callback;
  s->replyContext = context;
  os_mutexUnlock(&s->replyLock);
  return TORSACORE_OK;
}

}  // namespace

// Filled by position, so the order must match the struct's fields. Neighbours of the same type,
// such as sendValue and setPortValue, would not be caught by the compiler if their signatures
// allowed a swap. The four null entries have no function to call.
const TorsaCore_Dsp_Client dspcmd_client = {
    loadGraph,     loadGraphTemplate, loadProgram,    retype,         linkPorts,      childPort,
    sendValue,     setPortValue,      readInlet,      setEnvFlag,     writeOutlet,    readOutlet,
    subscribe,     unsubscribe,       readReply,      ping12,         nodeOffset,     nodeSetValue,
    nodeReadState, setEngineValue,    getEngineValue, batchBegin,     batchCommit,    ping8,
    {nullptr, nullptr, nullptr, nullptr},
    sendBatch,     setReplyCallback,
};
