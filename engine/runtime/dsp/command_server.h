// The command server of an engine context and the DSP client table through
// which the host side commands it. Commands run at once on the caller's
// thread, under the program lock where they touch the graph or a control
// program. Results a caller waits for come back as replies through a 64 KiB
// byte ring that the DSP instance's message thread drains; subscribed graph
// values come back the same way. Ports are addressed through handle slots.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/memory/byte_fifo.h"
#include "engine/runtime/graph/graph.h"
#include "engine/runtime/os/os_cond.h"
#include "engine/runtime/os/os_mutex.h"

struct TorsaCore_Program_Context;
struct TorsaCore_Dsp_Engine;
struct TorsaCore_Command_Server;

enum {
  TORSACORE_REPLY_ACK = -1,       // a command that needs no answer was done
  TORSACORE_REPLY_LOAD_ACK = -2,  // what the DSP instance asks for when it loads images
  TORSACORE_REPLY_MESSAGE = 0,    // a subscription message
  TORSACORE_REPLY_RING_BYTES = TORSACORE_FIFO_CAPACITY,
  TORSACORE_REPLY_HEADER_BYTES = 8,
  TORSACORE_REPLY_MAX_PAYLOAD = TORSACORE_REPLY_RING_BYTES - TORSACORE_REPLY_HEADER_BYTES,
  TORSACORE_READ_MAX_WORDS = 128,  // value reads answer at most this many words
  TORSACORE_REQUEST_RECORD_BYTES = 64,
};

// One subscription: a graph listener whose callback forwards matching
// events into the reply ring, chained on its handle.
struct TorsaCore_Listener_Record {
  TorsaCore_Graph_Listener listener;
  TorsaCore_Listener_Record* next;  // on the handle's chain, or the free list
  int32_t tag;
};

struct TorsaCore_Handle_Slot {
  TorsaCore_Listener_Record* subscriptions;
  uint32_t port;  // port handle; 0 = empty
  uint8_t ready;
};

// Given to slot 14.
struct TorsaCore_Reply_Read {
  int32_t requestId;     // out
  int32_t payloadWords;  // out
  void* data;            // in: where the payload goes
  uint64_t capacity;     // in: bytes at data
};

// Slot 28's records, 12 bytes each.
struct TorsaCore_Batch_Value {
  uint32_t handle;
  int32_t inletId;
  uint32_t value;
};

typedef void (*TorsaCore_Reply_Callback)(void* context);

typedef TorsaCore_Command_Server TorsaCore_Server;

// The 30 slots, in order. Every slot takes the command server first.
struct TorsaCore_Dsp_Client {
  TorsaCore_Result (*loadGraph)(TorsaCore_Server*, TorsaCore_Stream* stream, uint64_t length, uint32_t handle,
                                int32_t replyId);  // 0
  TorsaCore_Result (*loadGraphTemplate)(TorsaCore_Server*, TorsaCore_Stream* stream, uint64_t length,
                                        uint32_t templateNumber, uint32_t handle, int32_t replyId);  // 1
  TorsaCore_Result (*loadProgram)(TorsaCore_Server*, uint32_t handle, TorsaCore_Stream* stream, uint64_t length,
                                  int32_t replyId);  // 2
  TorsaCore_Result (*retype)(TorsaCore_Server*, uint32_t handle, uint32_t type);  // 3
  TorsaCore_Result (*linkPorts)(TorsaCore_Server*, uint32_t handle, uint32_t source, uint32_t destination,
                                int32_t replyId);  // 4
  TorsaCore_Result (*childPort)(TorsaCore_Server*, uint32_t handle, uint32_t n, uint32_t target,
                                int32_t replyId);  // 5
  TorsaCore_Result (*sendValue)(TorsaCore_Server*, uint32_t handle, int32_t inletId, const void* value);  // 6
  TorsaCore_Result (*setPortValue)(TorsaCore_Server*, uint32_t handle, uint32_t index, const void* value);  // 7
  TorsaCore_Result (*readInlet)(TorsaCore_Server*, uint32_t handle, int32_t inletId, int32_t replyId);  // 8
  TorsaCore_Result (*setEnvFlag)(TorsaCore_Server*, uint32_t handle, uint32_t bit, int32_t on);  // 9
  // count: words of state
  TorsaCore_Result (*writeOutlet)(TorsaCore_Server*, uint32_t handle, int32_t outletId, const uint32_t* data,
                                  uint32_t count);  // 10
  TorsaCore_Result (*readOutlet)(TorsaCore_Server*, uint32_t handle, int32_t outletId, int32_t replyId);  // 11
  TorsaCore_Result (*subscribe)(TorsaCore_Server*, uint32_t handle, int32_t valueIndex, int32_t tag);  // 12
  TorsaCore_Result (*unsubscribe)(TorsaCore_Server*, uint32_t handle);  // 13
  TorsaCore_Result (*readReply)(TorsaCore_Server*, TorsaCore_Reply_Read* read);  // 14
  TorsaCore_Result (*ping12)(TorsaCore_Server*, int32_t replyId);  // 15
  TorsaCore_Result (*nodeOffset)(TorsaCore_Server*, uint32_t handle, uint32_t nodeIndex, int32_t replyId);  // 16
  TorsaCore_Result (*nodeSetValue)(TorsaCore_Server*, uint32_t offset, int32_t index, const void* value);  // 17
  TorsaCore_Result (*nodeReadState)(TorsaCore_Server*, uint32_t offset, int32_t index, int32_t replyId);  // 18
  // length: bytes at data
  TorsaCore_Result (*setEngineValue)(TorsaCore_Server*, int32_t code, const void* data, uint64_t length);  // 19
  TorsaCore_Result (*getEngineValue)(TorsaCore_Server*, int32_t code, int32_t replyId);  // 20
  TorsaCore_Result (*batchBegin)(TorsaCore_Server*);  // 21
  TorsaCore_Result (*batchCommit)(TorsaCore_Server*);  // 22
  TorsaCore_Result (*ping8)(TorsaCore_Server*, int32_t replyId);  // 23
  void* unused[4];  // 24-27
  TorsaCore_Result (*sendBatch)(TorsaCore_Server*, const TorsaCore_Batch_Value* records, uint32_t count);  // 28
  TorsaCore_Result (*setReplyCallback)(TorsaCore_Server*, TorsaCore_Reply_Callback callback,
                                       void* context);  // 29
};

extern const TorsaCore_Dsp_Client dspcmd_client;

struct TorsaCore_Command_Server {
  const TorsaCore_Dsp_Client* client;
  TorsaCore_Program_Context* program;
  uint64_t graphImageBytes;
  uint32_t* graphImage;
  uint64_t programImageBytes;
  uint32_t* programImage;
  uint32_t handleCount;
  TorsaCore_Handle_Slot* handles;
  TorsaCore_Listener_Record* requests;
  uint32_t requestCount;
  TorsaCore_Listener_Record* freeRequests;
  TorsaCore_Byte_Fifo replies;
  TorsaCore_Mutex replyLock;  // ring counters, pending count, free list, subscription chains
  TorsaCore_Cond replyCond;   // broadcast after every read
  int32_t pending;
  TorsaCore_Reply_Callback replyCallback;
  void* replyContext;
  // Engine values by code; null when the server has no engine behind it.
  TorsaCore_Result (*setByCode)(TorsaCore_Dsp_Engine* engine, int32_t code, const void* data);
  TorsaCore_Result (*getByCode)(TorsaCore_Dsp_Engine* engine, int32_t code, void* out);
  TorsaCore_Dsp_Engine* engine;
  // Replies dropped because the ring was full or, for subscription
  // messages, its lock was busy. Read and written through atomic_ref.
  uint64_t droppedMessages;
  // Set when a message went in without the reply callback being called;
  // atomic_ref as well.
  uint32_t notifyDue;
  // Acknowledgements (-1, -2) that found the ring full, written by the read
  // that makes room; under the reply lock.
  uint32_t deferredAcks[2];
};

struct TorsaCore_Command_Sizes {
  uint64_t graphImageBytes;
  uint64_t programImageBytes;
  uint32_t handleSlots;
  uint32_t requestRecords;
};

uint64_t dspcmd_memoryBytes(const TorsaCore_Command_Sizes* sizes);
// memory: dspcmd_memoryBytes(sizes) bytes, 16-byte aligned, zeroed. engine
// may be null (no engine values). -> 0 or TORSACORE_E_SYSTEM.
TorsaCore_Result dspcmd_setUp(TorsaCore_Command_Server* server, const TorsaCore_Command_Sizes* sizes, void* memory,
                              TorsaCore_Program_Context* program, TorsaCore_Dsp_Engine* engine);
void dspcmd_destroy(TorsaCore_Command_Server* server);

// Handle operations.
TorsaCore_Result dspcmd_setHandle(TorsaCore_Command_Server* server, uint32_t index, uint32_t port);
void dspcmd_clearHandle(TorsaCore_Command_Server* server, uint32_t index);
TorsaCore_Result dspcmd_markReady(TorsaCore_Command_Server* server, uint32_t index);
// -> 0 with the slot, -33 out of range or empty, -4 not ready.
TorsaCore_Result dspcmd_usableSlot(TorsaCore_Command_Server* server, uint32_t index, TorsaCore_Handle_Slot** out);
void dspcmd_releaseSubscriptions(TorsaCore_Command_Server* server, TorsaCore_Handle_Slot* slot);

// Writes a reply, waiting while the ring has no room for it. A payload that
// is not whole words is padded with zeros, so the ring always holds whole
// records. -> 0, or -42 for a payload that could never fit.
// Acknowledgements (TORSACORE_REPLY_ACK and _LOAD_ACK) never wait: nobody
// waits for them, and a command thread that holds a lock the reader needs
// would hang on a full ring. One that does not fit is kept as a count and
// written by the read that makes room, after the replies already there.
TorsaCore_Result dspcmd_writeReply(TorsaCore_Command_Server* server, int32_t requestId, const void* payload,
                                   uint64_t lengthBytes);
// The same without waiting: a reply that does not fit now, or finds the
// reply lock taken, is dropped and counted. What subscription messages use:
// they are written by the control step, which may run on the audio thread,
// so the reply callback is not called here; dspcmd_flushNotify calls it
// later from a thread that may wait.
TorsaCore_Result dspcmd_tryWriteReply(TorsaCore_Command_Server* server, int32_t requestId, const void* payload,
                                      uint64_t lengthBytes);
// True when dspcmd_tryWriteReply wrote something the callback was not told.
bool dspcmd_notifyDue(TorsaCore_Command_Server* server);
// Calls the reply callback once if dspcmd_notifyDue.
void dspcmd_flushNotify(TorsaCore_Command_Server* server);
uint64_t dspcmd_droppedMessages(TorsaCore_Command_Server* server);
int32_t dspcmd_pendingReplies(TorsaCore_Command_Server* server);
// Slot 14: 1 with a reply read, 0 when none is pending; -42 when the payload
// is larger than the record's buffer (the payload is then skipped).
TorsaCore_Result dspcmd_readReply(TorsaCore_Command_Server* server, TorsaCore_Reply_Read* read);
// Slot 12: -19 when all request records are taken.
TorsaCore_Result dspcmd_subscribe(TorsaCore_Command_Server* server, uint32_t handle, int32_t valueIndex, int32_t tag);
