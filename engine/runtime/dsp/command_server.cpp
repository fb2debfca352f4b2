// The command server's own state: handle slots, the reply ring and the
// subscription records.
#include "engine/runtime/dsp/command_server.h"

#include <atomic>
#include <cstring>

#include "engine/runtime/dsp/dsp_engine.h"

// Builds the command server inside one caller-supplied block and carries answers back to the host
// through a byte ring. A reply is an 8-byte header, holding request id and payload length in
// words, followed by the payload padded to whole words. Writers append under the reply lock and
// readers take whole records under the same lock; the pending count tells a reader whether a
// record is there. Subscriptions move listener records from a free list onto a handle slot's
// chain, and each matching graph event then becomes a reply message. The set-up call must succeed
// before any other call, and its walk through the block must match the size calculation.
static_assert(sizeof(TorsaCore_Listener_Record) <= TORSACORE_REQUEST_RECORD_BYTES, "request records are 64 bytes");
static_assert(sizeof(TorsaCore_Handle_Slot) == 16, "handle slots are 16 bytes");
static_assert(sizeof(TorsaCore_Batch_Value) == 12, "batch records are 12 bytes");

namespace {

// Rounds up to a multiple of 16: 1 gives 16, 16 stays 16, 17 gives 32.
constexpr uint64_t align16(uint64_t n) { return (n + 15) & ~uint64_t{15}; }

// Rounds up to 4-byte words: 5 bytes take 2 words, 0 bytes take none.
uint64_t wordsOf(uint64_t bytes) { return (bytes + 3) / 4; }

// Writes byte by byte, so a header reads the same whatever the machine's byte order and needs no
// alignment. Payloads are copied as they are.
void putLe32(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
  at[2] = static_cast<uint8_t>(v >> 16);
  at[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t getLe32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// The value table is looked up on every call and not at set-up, so an engine without one answers
// unsupported instead of failing to start.
TorsaCore_Result engineSet(TorsaCore_Dsp_Engine* e, int32_t code, const void* data) {
  if (e->valueOps == nullptr || e->valueContext == nullptr) return TORSACORE_E_UNSUPPORTED;
  return e->valueOps->setByCode(e->valueContext, code, data);
}

TorsaCore_Result engineGet(TorsaCore_Dsp_Engine* e, int32_t code, void* out) {
  if (e->valueOps == nullptr || e->valueContext == nullptr) return TORSACORE_E_UNSUPPORTED;
  return e->valueOps->getByCode(e->valueContext, code, out);
}

// The caller holds the reply lock and has made sure of the room.
void writeLocked(TorsaCore_Command_Server* s, int32_t requestId, const void* payload, uint64_t length) {
  // A 5-byte payload counts as 2 words: 8 header bytes, 5 of payload and 3 zeros put 16 bytes in
  // the ring.
  const uint64_t words = wordsOf(length);
  uint8_t header[TORSACORE_REPLY_HEADER_BYTES];
  putLe32(header, static_cast<uint32_t>(requestId));
  putLe32(header + 4, static_cast<uint32_t>(words));
  util_fifoWrite(&s->replies, header, sizeof header);
  if (length != 0) util_fifoWrite(&s->replies, payload, length);
  static const uint8_t kZeros[4] = {0, 0, 0, 0};
  if (words * 4 != length) util_fifoWrite(&s->replies, kZeros, words * 4 - length);
  // Counts records, not bytes. It rises only after the whole record is in, under the same lock, so
  // a reader that sees it above zero can rely on a full header and payload.
  s->pending += 1;
}

// The caller holds the reply lock; the reader that made the room reads on.
void writeDeferredAcks(TorsaCore_Command_Server* s) {
  // The order must match the index chosen in dspcmd_writeReply: 0 for the plain acknowledgement, 1
  // for the load one. All waiting plain ones go in before any load one, so the order between the
  // two kinds is not kept.
  const int32_t ids[2] = {TORSACORE_REPLY_ACK, TORSACORE_REPLY_LOAD_ACK};
  for (int k = 0; k < 2; ++k) {
    // With 20 bytes free and three waiting, two go in and the third stays counted for a later
    // read.
    while (s->deferredAcks[k] != 0 && util_fifoWritable(&s->replies) >= TORSACORE_REPLY_HEADER_BYTES) {
      writeLocked(s, ids[k], nullptr, 0);
      s->deferredAcks[k] -= 1;
    }
  }
}

// Callers copy the callback and context under the reply lock and come here after releasing it, so
// the callback may itself read replies from this server.
void notify(TorsaCore_Command_Server* s, TorsaCore_Reply_Callback callback, void* context) {
  (void)s;
  if (callback != nullptr) callback(context);
}

// Called during event dispatch for a matching event.
void forwardEvent(TorsaCore_Graph_Listener* listener, const TorsaCore_Graph_Event* event) {
  // The cast back from listener to record holds only while the listener is the record's first
  // member.
  auto* record = reinterpret_cast<TorsaCore_Listener_Record*>(listener);
  auto* server = static_cast<TorsaCore_Command_Server*>(listener->context);
  uint32_t payload[3];
  payload[0] = static_cast<uint32_t>(record->tag);
  payload[1] = static_cast<uint32_t>(event->code);
  // Copies the four bytes of the value unchanged; the code tells the receiver how to read them.
  // The message is tag, code, value: 12 bytes, 20 with its header.
  std::memcpy(&payload[2], &event->value, 4);
  (void)dspcmd_tryWriteReply(server, TORSACORE_REPLY_MESSAGE, payload, sizeof payload);
}

}  // namespace

// Must add up the same pieces, rounded the same way, as dspcmd_setUp steps over. For example,
// images of 100 and 40 bytes, 3 slots and 2 records need 112 + 48 + 48 + 128 bytes plus the ring.
uint64_t dspcmd_memoryBytes(const TorsaCore_Command_Sizes* s) {
  return align16(s->graphImageBytes) + align16(s->programImageBytes) + TORSACORE_REPLY_RING_BYTES +
         align16(uint64_t{s->handleSlots} * sizeof(TorsaCore_Handle_Slot)) +
         align16(uint64_t{s->requestRecords} * TORSACORE_REQUEST_RECORD_BYTES);
}

TorsaCore_Result dspcmd_setUp(TorsaCore_Command_Server* s, const TorsaCore_Command_Sizes* sizes, void* memory,
                              TorsaCore_Program_Context* program, TorsaCore_Dsp_Engine* engine) {
  // Clearing first gives the free list its null end and starts the pending, deferred and dropped
  // counts at zero.
  std::memset(static_cast<void*>(s), 0, sizeof *s);
  uint8_t* at = static_cast<uint8_t*>(memory);
  s->client = &dspcmd_client;
  s->program = program;
  s->graphImageBytes = sizes->graphImageBytes;
  s->graphImage = reinterpret_cast<uint32_t*>(at);
  at += align16(sizes->graphImageBytes);
  s->programImageBytes = sizes->programImageBytes;
  s->programImage = reinterpret_cast<uint32_t*>(at);
  at += align16(sizes->programImageBytes);
  util_fifoInit(&s->replies, at);
  at += TORSACORE_REPLY_RING_BYTES;
  s->handleCount = sizes->handleSlots;
  s->handles = reinterpret_cast<TorsaCore_Handle_Slot*>(at);
  std::memset(static_cast<void*>(s->handles), 0, uint64_t{sizes->handleSlots} * sizeof(TorsaCore_Handle_Slot));
  at += align16(uint64_t{sizes->handleSlots} * sizeof(TorsaCore_Handle_Slot));
  s->requests = reinterpret_cast<TorsaCore_Listener_Record*>(at);
  s->requestCount = sizes->requestRecords;
  // Records are 64 bytes apart; the free list chains them in order.
  for (uint32_t i = sizes->requestRecords; i-- > 0;) {
    auto* r = reinterpret_cast<TorsaCore_Listener_Record*>(at + uint64_t{i} * TORSACORE_REQUEST_RECORD_BYTES);
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    r->next = s->freeRequests;
    s->freeRequests = r;
  }
  // Without an engine both function pointers stay null, so they must be tested before use.
  if (engine != nullptr) {
    s->engine = engine;
    s->setByCode = engineSet;
    s->getByCode = engineGet;
  }
  if (os_mutexInit(&s->replyLock) != TORSACORE_OK) return TORSACORE_E_SYSTEM;
  if (os_condCreate(&s->replyCond) != TORSACORE_OK) {
    os_mutexDestroy(&s->replyLock);
    s->client = nullptr;
    return TORSACORE_E_SYSTEM;
  }
  return TORSACORE_OK;
}

void dspcmd_destroy(TorsaCore_Command_Server* s) {
  // The condition doubles as the mark of a server that is set up, so a second destroy, or one on a
  // zeroed server, does nothing. The memory block stays with the caller.
  if (s->replyCond == nullptr) return;
  os_condDestroy(s->replyCond);
  s->replyCond = nullptr;
  os_mutexDestroy(&s->replyLock);
  s->client = nullptr;
}

// --- Handles -------------------------------------------------------------------

void dspcmd_releaseSubscriptions(TorsaCore_Command_Server* s, TorsaCore_Handle_Slot* slot) {
  os_mutexLock(&s->replyLock);
  // Taking the chain off the slot under the lock means that of two callers releasing the same slot
  // only one gets the records.
  TorsaCore_Listener_Record* chain = slot->subscriptions;
  slot->subscriptions = nullptr;
  os_mutexUnlock(&s->replyLock);
  if (chain == nullptr) return;
  // The reply lock is not held during the graph calls, because forwardEvent takes it from within
  // event dispatch.
  TorsaCore_Graph* graph = s->program != nullptr ? s->program->graph : nullptr;
  TorsaCore_Listener_Record* last = chain;
  for (TorsaCore_Listener_Record* r = chain; r != nullptr; r = r->next) {
    if (graph != nullptr) graph_removeListener(graph, &r->listener);
    last = r;
  }
  os_mutexLock(&s->replyLock);
  // Splices the whole chain in front of the free list in one step. This has to follow the removal
  // from the graph: a free record may be taken and cleared by dspcmd_subscribe at once, which must
  // not happen while the graph still links to it.
  last->next = s->freeRequests;
  s->freeRequests = chain;
  os_mutexUnlock(&s->replyLock);
}

TorsaCore_Result dspcmd_setHandle(TorsaCore_Command_Server* s, uint32_t index, uint32_t port) {
  if (index >= s->handleCount) return TORSACORE_E_BAD_HANDLE;
  TorsaCore_Handle_Slot* slot = &s->handles[index];
  // Existing subscriptions listen on the old port, so they go before the slot is pointed at a new
  // one.
  dspcmd_releaseSubscriptions(s, slot);
  slot->port = port;
  slot->ready = 1;
  return TORSACORE_OK;
}

void dspcmd_clearHandle(TorsaCore_Command_Server* s, uint32_t index) {
  if (index >= s->handleCount) return;
  TorsaCore_Handle_Slot* slot = &s->handles[index];
  dspcmd_releaseSubscriptions(s, slot);
  slot->port = 0;
  slot->ready = 0;
}

// Does not look at the port. An empty slot marked ready is still refused by dspcmd_usableSlot,
// which tests the port first.
TorsaCore_Result dspcmd_markReady(TorsaCore_Command_Server* s, uint32_t index) {
  if (index >= s->handleCount) return TORSACORE_E_BAD_HANDLE;
  s->handles[index].ready = 1;
  return TORSACORE_OK;
}

// The slot returned lies in the server's own array, and out is left untouched on failure.
TorsaCore_Result dspcmd_usableSlot(TorsaCore_Command_Server* s, uint32_t index, TorsaCore_Handle_Slot** out) {
  if (index >= s->handleCount || s->handles[index].port == 0) return TORSACORE_E_BAD_HANDLE;
  if (s->handles[index].ready == 0) return TORSACORE_E_NOT_READY;
  *out = &s->handles[index];
  return TORSACORE_OK;
}

// --- Replies -----------------------------------------------------------------

static void countDrop(TorsaCore_Command_Server* s) {
  // Relaxed order is enough, since nothing else is read on the strength of this count.
  std::atomic_ref<uint64_t>(s->droppedMessages).fetch_add(1, std::memory_order_relaxed);
}

TorsaCore_Result dspcmd_writeReply(TorsaCore_Command_Server* s, int32_t requestId, const void* payload,
                                   uint64_t length) {
  // A longer payload would never find room, and the wait below would not end.
  if (length > TORSACORE_REPLY_MAX_PAYLOAD) return TORSACORE_E_TOO_LONG;
  const uint64_t need = TORSACORE_REPLY_HEADER_BYTES + wordsOf(length) * 4;
  const bool isAck = length == 0 && (requestId == TORSACORE_REPLY_ACK || requestId == TORSACORE_REPLY_LOAD_ACK);
  os_mutexLock(&s->replyLock);
  if (isAck && (s->deferredAcks[0] + s->deferredAcks[1] != 0 || util_fifoWritable(&s->replies) < need)) {
    // An acknowledgement carries nothing but its id and nobody waits for
    // it; it goes in when a read makes room.
    s->deferredAcks[requestId == TORSACORE_REPLY_ACK ? 0 : 1] += 1;
    // A deferred acknowledgement is not yet pending and is not announced; it joins the pending
    // count when a read writes it into the ring.
    os_mutexUnlock(&s->replyLock);
    return TORSACORE_OK;
  }
  while (util_fifoWritable(&s->replies) < need) os_condWait(s->replyCond, &s->replyLock);
  // Room was tested again after the last wake-up, which matters because a broadcast wakes every
  // waiting writer and another may have used the space first.
  writeLocked(s, requestId, payload, length);
  // Copied as a pair under the lock, so that the callback is called with the context that belongs
  // to it.
  const TorsaCore_Reply_Callback callback = s->replyCallback;
  void* context = s->replyContext;
  os_mutexUnlock(&s->replyLock);
  notify(s, callback, context);
  return TORSACORE_OK;
}

TorsaCore_Result dspcmd_tryWriteReply(TorsaCore_Command_Server* s, int32_t requestId, const void* payload,
                                      uint64_t length) {
  if (length > TORSACORE_REPLY_MAX_PAYLOAD) return TORSACORE_E_TOO_LONG;
  const uint64_t need = TORSACORE_REPLY_HEADER_BYTES + wordsOf(length) * 4;
  // The reply lock is a leaf held only while a reply is copied in or out, so
  // even the audio thread takes it; what that thread must not do is wait for
  // room (a full ring drops the message) or run the host's callback, which
  // takes locks of its own: the worker announces what it wrote. Other threads
  // announce their message themselves, as any reply is announced.
  const bool mustNotWait = dsp_threadMustNotWait();
  os_mutexLock(&s->replyLock);
  if (util_fifoWritable(&s->replies) < need) {
    countDrop(s);
    os_mutexUnlock(&s->replyLock);
    return TORSACORE_E_NO_ROOM;
  }
  writeLocked(s, requestId, payload, length);
  if (mustNotWait) {
    // One flag stands for any number of messages: three written before a flush lead to one
    // callback call.
    std::atomic_ref<uint32_t>(s->notifyDue).store(1, std::memory_order_release);
    os_mutexUnlock(&s->replyLock);
    return TORSACORE_OK;
  }
  const TorsaCore_Reply_Callback callback = s->replyCallback;
  void* context = s->replyContext;
  os_mutexUnlock(&s->replyLock);
  notify(s, callback, context);
  return TORSACORE_OK;
}

bool dspcmd_notifyDue(TorsaCore_Command_Server* s) {
  return std::atomic_ref<uint32_t>(s->notifyDue).load(std::memory_order_acquire) != 0;
}

void dspcmd_flushNotify(TorsaCore_Command_Server* s) {
  // Clears the flag before calling, so a message that arrives during the callback sets it again
  // and gets its own flush. If two threads flush together, only one sees the old value and calls.
  if (std::atomic_ref<uint32_t>(s->notifyDue).exchange(0, std::memory_order_acq_rel) == 0) return;
  os_mutexLock(&s->replyLock);
  const TorsaCore_Reply_Callback callback = s->replyCallback;
  void* context = s->replyContext;
  os_mutexUnlock(&s->replyLock);
  notify(s, callback, context);
}

uint64_t dspcmd_droppedMessages(TorsaCore_Command_Server* s) {
  return std::atomic_ref<uint64_t>(s->droppedMessages).load(std::memory_order_relaxed);
}

int32_t dspcmd_pendingReplies(TorsaCore_Command_Server* s) {
  os_mutexLock(&s->replyLock);
  const int32_t n = s->pending;
  os_mutexUnlock(&s->replyLock);
  return n;
}

// Slot 14. The whole read happens under the reply lock, so two readers can
// never take the halves of one record.
TorsaCore_Result dspcmd_readReply(TorsaCore_Command_Server* s, TorsaCore_Reply_Read* read) {
  os_mutexLock(&s->replyLock);
  if (s->pending == 0) {
    os_mutexUnlock(&s->replyLock);
    return 0;
  }
  uint8_t header[TORSACORE_REPLY_HEADER_BYTES];
  util_fifoRead(&s->replies, header, sizeof header);
  read->requestId = static_cast<int32_t>(getLe32(header));
  const uint32_t words = getLe32(header + 4);
  // The count includes padding: a 5-byte payload is reported as 2 words, and its exact length is
  // not passed on.
  read->payloadWords = static_cast<int32_t>(words);
  const uint64_t bytes = uint64_t{words} * 4;
  TorsaCore_Result rc = TORSACORE_TRUE;
  if (bytes != 0) {
    // By now the id and word count are filled in, so the caller learns how large the lost payload
    // was. A null buffer counts as too small, but an empty payload needs none.
    if (read->data == nullptr || read->capacity < bytes) {
      // Skipped whole, so the next read finds the next record.
      util_fifoSkip(&s->replies, bytes);
      rc = TORSACORE_E_TOO_LONG;
    } else {
      util_fifoRead(&s->replies, read->data, bytes);
    }
  }
  s->pending -= 1;
  // Deferred acknowledgements take the freed room before waiting writers are woken. All writers
  // are woken because they need different amounts, and each tests the room for itself.
  writeDeferredAcks(s);
  os_condBroadcast(s->replyCond);
  os_mutexUnlock(&s->replyLock);
  return rc;
}

// --- Subscriptions -------------------------------------------------------------

TorsaCore_Result dspcmd_subscribe(TorsaCore_Command_Server* s, uint32_t handle, int32_t valueIndex, int32_t tag) {
  TorsaCore_Handle_Slot* slot = nullptr;
  TorsaCore_Result rc = dspcmd_usableSlot(s, handle, &slot);
  if (rc != TORSACORE_OK) return rc;
  os_mutexLock(&s->replyLock);
  TorsaCore_Listener_Record* r = s->freeRequests;
  if (r != nullptr) s->freeRequests = r->next;
  os_mutexUnlock(&s->replyLock);
  if (r == nullptr) return TORSACORE_E_NO_ROOM;
  // A reused record still carries its former listener fields and free-list link.
  std::memset(static_cast<void*>(r), 0, sizeof *r);
  TorsaCore_Graph* graph = s->program->graph;
  os_mutexLock(&s->program->lock);
  r->listener.target = graph_portFromHandle(graph, slot->port);
  os_mutexUnlock(&s->program->lock);
  r->listener.code = valueIndex;
  r->listener.kind = TORSACORE_EVENT_KIND_VALUE;
  r->listener.callback = forwardEvent;
  r->listener.context = s;
  r->tag = tag;
  // The listener must be complete before this call, as an event may reach forwardEvent from then
  // on, even before the acknowledgement below is written.
  graph_addListener(graph, &r->listener);
  os_mutexLock(&s->replyLock);
  r->next = slot->subscriptions;
  slot->subscriptions = r;
  os_mutexUnlock(&s->replyLock);
  return dspcmd_writeReply(s, TORSACORE_REPLY_ACK, nullptr, 0);
}
