// The DSP instance's lifecycle, its message thread and the delivery of
// replies and subscription messages.
#include "engine/runtime/dsp/dsp_instance.h"

#include <cstring>
#include <new>

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/memory/pool.h"

namespace {

// Goes through link->server on each call, so a link can be used only once that pointer is set.
const TorsaCore_Dsp_Client* clientOf(TorsaCore_Engine_Link* link) { return link->server->client; }

// Zero and any count whose byte size would overflow 64 bits give null, the same answer as an
// exhausted pool. T() value-initialises each record, so an array of pointers starts out all null;
// dsp_stopInstance relies on that for engines whose records were never allocated.
template <class T>
T* allocRecords(uint64_t count) {
  if (count == 0 || count > UINT64_MAX / sizeof(T)) return nullptr;
  void* memory = util_poolAlloc(count * sizeof(T));
  if (memory == nullptr) return nullptr;
  T* records = static_cast<T*>(memory);
  for (uint64_t i = 0; i < count; ++i) new (&records[i]) T();
  return records;
}

// Runs no destructors, so whatever the records own must be released first. The count has to be the
// one given to allocRecords, because the pool is told the size in bytes.
template <class T>
void freeRecords(T* records, uint64_t count) {
  if (records != nullptr) util_poolFree(records, count * sizeof(T));
}

// Nothing to give back: dsp_getImage hands out the instance's own window stream, not an
// allocation.
void releaseNothing(void*, TorsaCore_Stream*) {}

// A record's handle is its array index and stays with it for good; allocating and releasing only
// move the record between lists. The free list starts in array order, so three records chain as 0,
// 1, 2, null. With count 0 the list is empty and res_allocProgram returns null.
void initLink(TorsaCore_Engine_Link* link, TorsaCore_Dsp_Engine* engine, TorsaCore_Program_Record* records,
              uint32_t count, uint32_t index) {
  link->server = &engine->server;
  link->engineIndex = index;
  for (uint32_t j = 0; j < count; ++j) {
    TorsaCore_Program_Record* r = &records[j];
    r->link = link;
    r->handle = j;
    r->nodeIndex = -1;
    r->modelIndex = -1;
    r->next = j + 1 < count ? &records[j + 1] : nullptr;
  }
  link->freeRecords = count != 0 ? &records[0] : nullptr;
}

// Stores a delivered payload in a value by the value's kind. Texts are cut
// to capacity bytes and always terminated; arrays take at most the number
// of elements their first word gives room for.
void storePayload(TorsaCore_Value* value, const uint8_t* data, uint64_t bytes, uint64_t textCapacity) {
  const int32_t kind = value->kind;
  if (kind == TORSACORE_VALUE_KIND_TEXT) {
    if (value->text == nullptr) return;
    // The terminator replaces the last byte copied, so a payload has to bring its own ending to
    // arrive whole. The four bytes "abc" plus zero stay as they are, while "abcd" is stored as
    // "abc".
    uint64_t n = bytes < textCapacity ? bytes : textCapacity;
    if (n == 0) {
      value->text[0] = 0;
      return;
    }
    std::memcpy(value->text, data, n);
    value->text[n - 1] = 0;
  } else if (kind == TORSACORE_VALUE_KIND_ARRAY) {
    if (value->array == nullptr) return;
    // The first word is an element count and takes up room itself: a count of 3 gives (3 + 1) * 4
    // = 16 bytes. It is read before the copy, because the copy overwrites it.
    const uint64_t room = (static_cast<uint64_t>(value->array[0]) + 1) * 4;
    std::memcpy(value->array, data, bytes < room ? bytes : room);
  } else if (kind >= TORSACORE_VALUE_KIND_MIN && kind <= TORSACORE_VALUE_KIND_MAX) {
    // A payload shorter than one word leaves the old value in place.
    if (bytes >= 4) std::memcpy(&value->word, data, 4);
  }
}

// Finds the waiting request by id and fills it in while holding the link lock. That lock matters
// because requests may live on the waiter's stack: dsp_cancelRequest unlinks under the same lock,
// so a request found here cannot disappear during the writes. A reply whose id is not pending, or
// is already answered, is dropped.
void deliverReply(TorsaCore_Engine_Link* link, const TorsaCore_Reply_Read* read, const uint8_t* payload) {
  os_mutexLock(&link->lock);
  TorsaCore_Request* request = link->pending;
  while (request != nullptr && request->id != read->requestId) request = request->next;
  if (request == nullptr || request->state == 0) {
    os_mutexUnlock(&link->lock);
    return;
  }
  // A negative word count is an error code and becomes the result as it stands, with no data
  // stored. Otherwise the result is the number of words: 4 words are 16 bytes, and a 12-byte
  // buffer then gets nothing and the result turns into the too-long error, while a target still
  // takes what fits.
  request->result = read->payloadWords;
  if (read->payloadWords >= 0) {
    const uint64_t bytes = static_cast<uint64_t>(read->payloadWords) * 4;
    if (request->target != nullptr) storePayload(request->target, payload, bytes, TORSACORE_TEXT_TARGET_BYTES);
    if (request->buffer != nullptr) {
      if (bytes <= request->capacity) {
        std::memcpy(request->buffer, payload, bytes);
      } else {
        request->result = TORSACORE_E_TOO_LONG;
      }
    }
  }
  // Cleared after the result and data are in place, since this is what dsp_waitRequest tests. The
  // request stays on the pending list; the waiter takes it off. The broadcast is needed because
  // several waiters can share this condition.
  request->state = 0;
  os_condBroadcast(link->cond);
  os_mutexUnlock(&link->lock);
}

// Listeners are called one at a time without the link lock, so that a
// callback may take whatever locks it needs. The walk picks up after the
// listeners already called, counted, since the list may change meanwhile.
void deliverMessage(TorsaCore_Engine_Link* link, const uint8_t* payload, int32_t words) {
  int32_t tag = 0;
  int32_t valueIndex = 0;
  std::memcpy(&tag, payload, 4);
  std::memcpy(&valueIndex, payload + 4, 4);
  const uint8_t* data = payload + 8;
  // The two leading words are the program tag and the value index, so 5 words leave 20 - 8 = 12
  // bytes of data. Fewer than 2 words would wrap this unsigned subtraction; drainLink and
  // dsp_waitRequest check for that before passing a message on.
  const uint64_t bytes = static_cast<uint64_t>(words) * 4 - 8;
  for (uint32_t done = 0;; ++done) {
    os_mutexLock(&link->lock);
    // Looked up again in every round, because the lock was free during the callback and the
    // program may have been released or reloaded. A reload changes the tag, so a message meant for
    // the earlier load finds no record and ends here.
    TorsaCore_Program_Record* record = link->root != nullptr ? res_findProgramByTag(link->root, tag) : nullptr;
    TorsaCore_Value_Listener* listener = record != nullptr ? record->firstListener : nullptr;
    uint32_t seen = 0;
    for (; listener != nullptr; listener = listener->next) {
      if (listener->value == nullptr || listener->value->valueIndex != valueIndex) continue;
      // Counts matching listeners only. In the round with done = 1 the first match is passed over
      // and the walk stops at the second; when fewer matches remain than done + 1, the walk runs
      // off the list and delivery ends.
      if (seen++ == done) break;
    }
    if (listener == nullptr) {
      os_mutexUnlock(&link->lock);
      return;
    }
    TorsaCore_Subscribed_Value* value = listener->value;
    TorsaCore_Value_Callback callback = listener->callback;
    void* callbackData = listener->data;
    // Stored under the link lock, once for each matching listener, since each one brings its own
    // value object. The callback's arguments are copied out above because the listener must not be
    // read after the unlock.
    storePayload(&value->value, data, bytes, TORSACORE_TEXT_TARGET_BYTES);
    os_mutexUnlock(&link->lock);
    // dsp_stopDelivery sets this flag before it waits for the message thread, so a message with
    // many listeners stops between two callbacks.
    if (link->instance->deliveryStopped.load(std::memory_order_acquire) != 0) return;
    if (callback != nullptr) callback(value, callbackData);
  }
}

// After the drain lock goes: whoever waits for it may try again.
void drainReleased(TorsaCore_Engine_Link* link) {
  os_mutexLock(&link->lock);
  // Lets dsp_waitRequest tell that the ring was given up between its failed try for the drain lock
  // and its wait. This function takes the link lock itself, so the caller must not hold it.
  link->drainEpoch += 1;
  os_condBroadcast(link->cond);
  os_mutexUnlock(&link->lock);
}

// Keeps a subscription message that a waiting caller read for the message
// thread; with the queue full the message is dropped, as the engine drops
// messages when the ring is full.
void deferMessage(TorsaCore_Engine_Link* link, const uint32_t* payload, int32_t words) {
  os_mutexLock(&link->lock);
  if (link->deferredCount == TORSACORE_DEFERRED_MESSAGES) {
    link->deferredDropped += 1;
  } else {
    // The queue is a ring: with one message held in the last slot, the new one goes to slot 0. A
    // message longer than a slot is cut to the slot's words.
    auto& slot = link->deferred[(link->deferredFirst + link->deferredCount) % TORSACORE_DEFERRED_MESSAGES];
    slot.words = words < static_cast<int32_t>(TORSACORE_DEFERRED_WORDS) ? words
                                                                 : static_cast<int32_t>(TORSACORE_DEFERRED_WORDS);
    std::memcpy(slot.payload, payload, static_cast<uint64_t>(slot.words) * 4);
    link->deferredCount += 1;
  }
  os_mutexUnlock(&link->lock);
}

// Moves one message at a time onto the stack and delivers it with the link lock free, because
// deliverMessage takes that lock itself. A count of zero words marks the empty queue; this works
// because dsp_waitRequest defers only messages of two words or more.
void runDeferred(TorsaCore_Engine_Link* link) {
  for (;;) {
    uint32_t payload[TORSACORE_DEFERRED_WORDS];
    int32_t words = 0;
    os_mutexLock(&link->lock);
    if (link->deferredCount != 0) {
      auto& slot = link->deferred[link->deferredFirst];
      words = slot.words;
      std::memcpy(payload, slot.payload, static_cast<uint64_t>(words) * 4);
      link->deferredFirst = (link->deferredFirst + 1) % TORSACORE_DEFERRED_MESSAGES;
      link->deferredCount -= 1;
    }
    os_mutexUnlock(&link->lock);
    if (words == 0) return;
    deliverMessage(link, reinterpret_cast<const uint8_t*>(payload), words);
  }
}

// Reads one reply; an answer is delivered at once. The caller holds the
// drain lock. -> the read's result
TorsaCore_Result readOne(TorsaCore_Engine_Link* link, uint32_t* buffer, TorsaCore_Reply_Read* read) {
  *read = TorsaCore_Reply_Read{0, 0, buffer, TORSACORE_REPLY_BUFFER_BYTES};
  TorsaCore_Result r = clientOf(link)->readReply(link->server, read);
  // Messages are left to the caller: the message thread may run listeners, while a waiting caller
  // has to queue them. Load acknowledgements do go to deliverReply but match nothing, since
  // dsp_registerRequest never gives out their ids.
  if (r > 0 && read->requestId != TORSACORE_REPLY_MESSAGE) {
    deliverReply(link, read, reinterpret_cast<const uint8_t*>(buffer));
  }
  return r;
}

// Empties one link's ring on the message thread. The drain lock covers one read at a time and is
// free while listeners run, so a caller inside dsp_waitRequest can read the ring meanwhile. Lock
// order is drain lock first, then link lock, because readOne delivers answers under the link lock.
void drainLink(TorsaCore_Engine_Link* link) {
  uint32_t buffer[TORSACORE_REPLY_BUFFER_BYTES / 4];
  for (;;) {
    if (link->instance->deliveryStopped.load(std::memory_order_acquire) != 0) return;
    // Deferred messages left the ring earlier than anything still in it, so they are delivered
    // before the next read.
    runDeferred(link);
    TorsaCore_Reply_Read read;
    os_mutexLock(&link->drainLock);
    TorsaCore_Result r = readOne(link, buffer, &read);
    os_mutexUnlock(&link->drainLock);
    drainReleased(link);
    if (r <= 0) return;  // none left, or a reply too large (skipped) ends this link's turn
    if (read.requestId == TORSACORE_REPLY_MESSAGE) {
      if (read.payloadWords < 2) return;
      deliverMessage(link, reinterpret_cast<const uint8_t*>(buffer), read.payloadWords);
    }
  }
}

// Appends at the tail, so children keep the order of the model's child nodes, the order
// res_findChildByType searches. The next field serves both as sibling link and as free-list link,
// hence the reset. The caller holds the link lock.
void appendChild(TorsaCore_Program_Record* parent, TorsaCore_Program_Record* child) {
  child->next = nullptr;
  TorsaCore_Program_Record** at = &parent->firstChild;
  while (*at != nullptr) at = &(*at)->next;
  *at = child;
}

// Walks the address of each link, which makes removing the first child the same as removing any
// other. A child that is not in the list is left untouched.
void unlinkChild(TorsaCore_Program_Record* parent, TorsaCore_Program_Record* child) {
  for (TorsaCore_Program_Record** at = &parent->firstChild; *at != nullptr; at = &(*at)->next) {
    if (*at == child) {
      *at = child->next;
      child->next = nullptr;
      return;
    }
  }
}

// Covers the descendants but not the record itself, because the callers differ there:
// res_clearLoaded clears both flags on it, res_loadModel only the bound one. Needs the link lock.
void clearBoundBelow(TorsaCore_Program_Record* record) {
  for (TorsaCore_Program_Record* c = record->firstChild; c != nullptr; c = c->next) {
    c->flags &= ~(TORSACORE_PROGRAM_LOADED | TORSACORE_PROGRAM_BOUND);
    clearBoundBelow(c);
  }
}

// Drops a record's listeners and, when it had any, the subscriptions of its
// handle. The command runs outside the link lock: a command may wait for
// room in the reply ring, which only the message thread makes, and the
// message thread needs the link lock to deliver.
void dropListeners(TorsaCore_Program_Record* record) {
  TorsaCore_Engine_Link* link = record->link;
  os_mutexLock(&link->lock);
  const bool had = record->firstListener != nullptr;
  // Only the list head is cut. The listener objects belong to whoever registered them and are not
  // freed here.
  record->firstListener = nullptr;
  os_mutexUnlock(&link->lock);
  if (had) (void)clientOf(link)->unsubscribe(link->server, record->handle);
}

TorsaCore_Result loadModelRecord(TorsaCore_Dsp_Instance* instance, int32_t index, TorsaCore_Model_Db_Record* out) {
  return res_readModelRecord(&instance->modelDb, index, out);
}

}  // namespace

// --- Lifecycle ------------------------------------------------------------------

TorsaCore_Result dsp_createInstance(TorsaCore_Dsp_Instance* instance, const TorsaCore_Engine_Config* config,
                                    TorsaCore_Id_Map* blockRegistry, TorsaCore_Id_Map* nodeRegistry, void* unused,
                                    TorsaCore_Stream* modelDbStream, TorsaCore_Stream* entryStream,
                                    TorsaCore_Stream* packStream) {
  (void)unused;
  // A failure returns at once and leaves the instance half built. dsp_stopInstance can undo it
  // from there, going by lockMade, enginesMade, linksMade and null pointers, so each of these must
  // be updated at exactly the step it stands for.
  if (instance == nullptr || config == nullptr) return TORSACORE_E_BAD_ARG;
  instance->deliveryStopped.store(0, std::memory_order_release);
  TorsaCore_Result r = os_condCreate(&instance->cond);
  if (r < 0) return r;
  r = os_mutexInit(&instance->lock);
  if (r < 0) return r;
  instance->lockMade = 1;
  os_threadInit(&instance->messageThread, TORSACORE_INSTANCE_THREAD_TAG, "dspInstance tasks");
  // Set before the thread starts, because dsp_messageMain returns as soon as it finds this zero.
  instance->running = 1;
  instance->engineCount = config->engineCount;

  r = res_openModelDatabase(&instance->modelDb, modelDbStream);
  if (r < 0) return r;
  r = res_openEntryIndex(&instance->entryIndex, entryStream, instance->modelDb.entryIndexOffset);
  if (r < 0) return r;
  if (packStream == nullptr) return TORSACORE_E_BAD_ARG;
  r = res_openImagePack(&instance->imagePack, packStream);
  if (r < 0) return r;

  const uint32_t count = config->engineCount;
  // One record for each handle slot of the command server, so every handle has a record. The same
  // number sizes the release in dsp_stopInstance and must not change in between.
  instance->recordCount = config->settings.handleSlots;
  // With no engines the arrays stay null; allocRecords also answers null for a count of zero,
  // which the check below would take for a failure.
  if (count != 0) {
    instance->engines = allocRecords<TorsaCore_Dsp_Engine>(count);
    instance->links = allocRecords<TorsaCore_Engine_Link>(count);
    instance->records = allocRecords<TorsaCore_Program_Record*>(count);
    if (instance->engines == nullptr || instance->links == nullptr || instance->records == nullptr) {
      return TORSACORE_E_NO_RECORD;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    // Counted before the engine is built, because an engine whose creation failed still needs
    // dsp_freeEngine. Links work the other way: they are counted only once both locks and the
    // condition exist, so a failure among those is undone on the spot.
    instance->enginesMade = i + 1;
    r = dsp_createEngine(&instance->engines[i], &config->settings, blockRegistry, nodeRegistry);
    if (r < 0) return r;
    TorsaCore_Engine_Link* link = &instance->links[i];
    if (os_mutexInit(&link->lock) < 0) return TORSACORE_E_SYSTEM;
    if (os_mutexInit(&link->drainLock) < 0) {
      os_mutexDestroy(&link->lock);
      return TORSACORE_E_SYSTEM;
    }
    if (os_condCreate(&link->cond) < 0) {
      os_mutexDestroy(&link->drainLock);
      os_mutexDestroy(&link->lock);
      return TORSACORE_E_SYSTEM;
    }
    // Needed before linksMade counts this link: dsp_stopInstance reaches the client through it,
    // even when the record allocation below fails and initLink never runs.
    link->server = &instance->engines[i].server;
    instance->linksMade = i + 1;
    instance->records[i] = allocRecords<TorsaCore_Program_Record>(instance->recordCount);
    if (instance->records[i] == nullptr) return TORSACORE_E_NO_RECORD;
    initLink(link, &instance->engines[i], instance->records[i], instance->recordCount, i);
    clientOf(link)->batchBegin(link->server);
    clientOf(link)->batchCommit(link->server);
  }

  instance->accessLinks = instance->links;
  instance->accessLinkCount = count;
  instance->accessModelDb = &instance->modelDb;
  instance->provider.getImage = dsp_getImage;
  instance->provider.releaseImage = releaseNothing;
  instance->provider.notify = dsp_signalMessages;
  instance->providerContext = instance;
  for (uint32_t i = 0; i < count; ++i) {
    TorsaCore_Engine_Link* link = &instance->links[i];
    // Must come before the callback is installed, since dsp_linkReplyReady passes link->instance
    // on to dsp_signalMessages. Both are done for every link before the first engine starts.
    link->instance = instance;
    clientOf(link)->setReplyCallback(link->server, dsp_linkReplyReady, link);
  }

  for (uint32_t i = 0; i < count; ++i) {
    r = dsp_startEngine(&instance->engines[i]);
    if (r < 0) return r;
  }
  // Started last, when every link is complete. A reply that arrives earlier is not lost: its
  // signal leaves messagesPending set, and dsp_messageMain tests that before it waits.
  return os_threadStart(&instance->messageThread, dsp_messageMain, instance);
}

// Ends the message thread, then releases blocked callers. The stop flag goes up first so that a
// drain in progress halts before its next listener; running is cleared under the instance lock so
// that the thread cannot miss the change between its test and its wait.
void dsp_stopDelivery(TorsaCore_Dsp_Instance* instance) {
  if (instance == nullptr || instance->lockMade == 0) return;
  instance->deliveryStopped.store(1, std::memory_order_release);
  os_mutexLock(&instance->lock);
  instance->running = 0;
  os_condBroadcast(instance->cond);
  os_mutexUnlock(&instance->lock);
  // Called with the instance lock free, because the thread must retake that lock to leave its wait
  // and finish.
  os_threadStopJoinClose(&instance->messageThread);
  // Nobody answers requests any more: wake whoever still waits for one.
  for (uint32_t i = 0; i < instance->linksMade; ++i) {
    TorsaCore_Engine_Link* link = &instance->links[i];
    os_mutexLock(&link->lock);
    // Makes the loop in dsp_waitRequest end; a request still unanswered by then returns the
    // not-ready error.
    link->closed = 1;
    os_condBroadcast(link->cond);
    os_mutexUnlock(&link->lock);
  }
}

// Takes everything down in dependency order: message thread, engine workers, links, records, then
// the programs and engines themselves. It also serves an instance whose creation failed part way,
// so each stage checks how much was really made.
void dsp_stopInstance(TorsaCore_Dsp_Instance* instance) {
  if (instance == nullptr) return;
  dsp_stopDelivery(instance);
  for (uint32_t i = 0; i < instance->enginesMade; ++i) {
    if (instance->engines[i].workerCond != nullptr) dsp_stopEngine(&instance->engines[i]);
  }
  for (uint32_t i = 0; i < instance->linksMade; ++i) {
    TorsaCore_Engine_Link* link = &instance->links[i];
    // Writers must not reach the link once it is gone.
    clientOf(link)->setReplyCallback(link->server, nullptr, nullptr);
    os_condDestroy(link->cond);
    os_mutexDestroy(&link->drainLock);
    os_mutexDestroy(&link->lock);
  }
  const uint32_t count = instance->engineCount;
  // engineCount is set early in creation, so it can be nonzero while the records array was never
  // allocated; hence the null test inside the loop condition. Entries of engines never reached are
  // null, and freeRecords skips them.
  for (uint32_t i = 0; instance->records != nullptr && i < count; ++i) {
    freeRecords(instance->records[i], instance->recordCount);
  }
  for (uint32_t i = 0; i < instance->enginesMade; ++i) {
    TorsaCore_Dsp_Engine* e = &instance->engines[i];
    // Programs and blocks are released before their memory goes, with no
    // thread left that could run them.
    if (e->workerCond != nullptr && e->server.client != nullptr) {
      os_mutexLock(&e->program.lock);
      if (e->program.rootInUse != 0) prog_tearDown(&e->program, e->program.arenas.root);
      e->program.rootInUse = 0;
      if (e->graph.rootSub.ports != nullptr) graph_releasePort(&e->graph, &e->graph.root);
      os_mutexUnlock(&e->program.lock);
    }
    dsp_freeEngine(e);
  }
  if (count != 0) {
    freeRecords(instance->engines, count);
    freeRecords(instance->links, count);
    freeRecords(instance->records, count);
  }
  // With these pointers null and the counts at zero, a second call finds nothing left to release,
  // and dsp_getEngines answers with an error.
  instance->engines = nullptr;
  instance->links = nullptr;
  instance->records = nullptr;
  instance->accessLinks = nullptr;
  instance->accessLinkCount = 0;
  instance->enginesMade = 0;
  instance->linksMade = 0;
  if (instance->lockMade != 0) {
    os_mutexDestroy(&instance->lock);
    instance->lockMade = 0;
  }
  // Tested apart from lockMade, because the condition is created before the lock and exists even
  // when making the lock failed.
  if (instance->cond != nullptr) os_condDestroy(instance->cond);
  instance->cond = nullptr;
}

// Hands out the first element of an array of engineCount engines; the instance keeps ownership.
TorsaCore_Result dsp_getEngines(TorsaCore_Dsp_Instance* instance, TorsaCore_Dsp_Engine** out) {
  if (instance == nullptr || out == nullptr || instance->engineCount == 0 || instance->engines == nullptr) {
    return TORSACORE_E_BAD_ARG;
  }
  *out = instance->engines;
  return TORSACORE_OK;
}

// Every call reuses the instance's single window, so the stream from one call is good only until
// the next. The loading functions here read one image to its end before asking for another. The
// size is converted from words to bytes: 256 words give 1024.
TorsaCore_Result dsp_getImage(void* context, uint32_t n, TorsaCore_Stream** outStream, uint64_t* outBytes) {
  auto* instance = static_cast<TorsaCore_Dsp_Instance*>(context);
  if (instance == nullptr || outStream == nullptr || outBytes == nullptr) return TORSACORE_E_BAD_ARG;
  uint32_t words = 0;
  TorsaCore_Result r = res_openPackWindow(&instance->imagePack, n, &instance->imageWindow, &words);
  if (r < 0) return r;
  *outStream = &instance->imageWindow.stream;
  *outBytes = static_cast<uint64_t>(words) * 4;
  return TORSACORE_OK;
}

// Signals that come before the message thread wakes merge into one flag. Nothing is lost by that,
// since a single pass of dsp_drainReplies looks at every link.
void dsp_signalMessages(void* context) {
  auto* instance = static_cast<TorsaCore_Dsp_Instance*>(context);
  os_mutexLock(&instance->lock);
  instance->messagesPending = 1;
  os_condBroadcast(instance->cond);
  os_mutexUnlock(&instance->lock);
}

void dsp_linkReplyReady(void* context) {
  auto* link = static_cast<TorsaCore_Engine_Link*>(context);
  os_mutexLock(&link->lock);
  // Set before the instance is signalled, so the pass that follows sees this link as ready.
  link->replyReady |= 1;
  // A caller waiting for its answer may read it itself.
  os_condBroadcast(link->cond);
  os_mutexUnlock(&link->lock);
  // Called after the link lock is released, so the link lock and the instance lock are not held
  // together here.
  dsp_signalMessages(link->instance);
}

int dsp_messageMain(void* context) {
  auto* instance = static_cast<TorsaCore_Dsp_Instance*>(context);
  os_mutexLock(&instance->lock);
  while (instance->running != 0) {
    if (instance->messagesPending != 0) {
      // Cleared before the drain, so a signal that comes during it sets the flag again and causes
      // another pass. The drain runs without the instance lock, because threads reporting replies
      // need that lock in dsp_signalMessages.
      instance->messagesPending = 0;
      os_mutexUnlock(&instance->lock);
      dsp_drainReplies(instance);
      os_mutexLock(&instance->lock);
    } else {
      os_condWait(instance->cond, &instance->lock);
    }
  }
  os_mutexUnlock(&instance->lock);
  return 0;
}

void dsp_drainReplies(TorsaCore_Dsp_Instance* instance) {
  for (uint32_t i = 0; i < instance->engineCount; ++i) {
    TorsaCore_Engine_Link* link = &instance->links[i];
    os_mutexLock(&link->lock);
    const bool ready = (link->replyReady & 1) != 0;
    // Cleared before the ring is read: a reply written during the drain marks the link again
    // instead of being wiped out afterwards.
    link->replyReady &= ~1u;
    os_mutexUnlock(&link->lock);
    if (ready) drainLink(link);
  }
}

// --- Requests -----------------------------------------------------------------------

TorsaCore_Result dsp_registerRequest(TorsaCore_Engine_Link* link, TorsaCore_Request* request,
                                     TorsaCore_Value* target) {
  if (link == nullptr || request == nullptr) return TORSACORE_E_BAD_ARG;
  os_mutexLock(&link->lock);
  int32_t id = 0;
  for (;;) {
    id = static_cast<int32_t>(link->nextId++);
    // These ids mark messages and acknowledgements in the ring, so a request using one could not
    // be told apart from them. The scan below covers the counter coming round again to an id that
    // is still pending.
    if (id == TORSACORE_REPLY_MESSAGE || id == TORSACORE_REPLY_ACK || id == TORSACORE_REPLY_LOAD_ACK) continue;
    bool held = false;
    for (TorsaCore_Request* p = link->pending; p != nullptr && !held; p = p->next) held = p->id == id;
    if (!held) break;
  }
  request->state = 1;
  request->result = 0;
  request->id = id;
  request->target = target;
  // Reset on every registration, so a caller that wants the raw payload must set buffer and
  // capacity after this call and before its command goes out.
  request->buffer = nullptr;
  request->capacity = 0;
  request->next = nullptr;
  TorsaCore_Request** at = &link->pending;
  while (*at != nullptr) at = &(*at)->next;
  *at = request;
  os_mutexUnlock(&link->lock);
  return TORSACORE_OK;
}

// Once this returns, deliverReply can no longer find the request, and its memory may be reused. A
// request that is not on the list is simply left off it.
void dsp_cancelRequest(TorsaCore_Engine_Link* link, TorsaCore_Request* request) {
  if (link == nullptr || request == nullptr) return;
  os_mutexLock(&link->lock);
  for (TorsaCore_Request** at = &link->pending; *at != nullptr; at = &(*at)->next) {
    if (*at == request) {
      *at = request->next;
      break;
    }
  }
  request->next = nullptr;
  os_mutexUnlock(&link->lock);
}

TorsaCore_Result dsp_waitRequest(TorsaCore_Engine_Link* link, TorsaCore_Request* request) {
  if (link == nullptr || request == nullptr) return TORSACORE_E_BAD_ARG;
  // The message thread answers requests; waiting there would wait forever.
  if (link->instance != nullptr && os_threadCurrent() == &link->instance->messageThread) {
    dsp_cancelRequest(link, request);
    return TORSACORE_E_NOT_READY;
  }
  // The command may still sit in an open batch, and the thread that would commit it is the one
  // about to block here.
  clientOf(link)->batchCommit(link->server);
  uint32_t buffer[TORSACORE_REPLY_BUFFER_BYTES / 4];
  os_mutexLock(&link->lock);
  while (request->state != 0 && link->closed == 0) {
    // Read under the link lock before the drain lock is tried. Say it is 7 and another thread
    // holds the ring: if that thread lets go before the lock is retaken, the value is 8 and the
    // loop tries again; if it is still 7, the broadcast is yet to come and the wait will catch it.
    const uint32_t epoch = link->drainEpoch;
    os_mutexUnlock(&link->lock);
    // When nobody else is reading the ring, read it here: the answer may sit
    // behind a listener that cannot run.
    bool held = false;
    bool readOneReply = false;
    bool deferred = false;
    if (os_mutexTryLock(&link->drainLock) == TORSACORE_OK) {
      // Remembered because this caller's own release also moves the epoch. Without it, an empty
      // ring would look like a change made by someone else, and the loop would spin instead of
      // waiting.
      held = true;
      TorsaCore_Reply_Read read;
      TorsaCore_Result r = readOne(link, buffer, &read);
      // Negative results count as well: an oversized reply was skipped, and the wanted answer may
      // be right behind it, so the loop reads again without waiting.
      readOneReply = r != 0;
      if (r > 0 && read.requestId == TORSACORE_REPLY_MESSAGE && read.payloadWords >= 2) {
        // Queued while the drain lock is still held, so that messages enter the queue in the order
        // they left the ring.
        deferMessage(link, buffer, read.payloadWords);
        deferred = true;
      }
      os_mutexUnlock(&link->drainLock);
      drainReleased(link);
    }
    // Wakes the message thread to run what was queued. It takes the link lock and then the
    // instance lock, so it is called with neither held.
    if (deferred) dsp_linkReplyReady(link);
    os_mutexLock(&link->lock);
    if (request->state == 0 || link->closed != 0 || readOneReply) continue;
    // Nothing read: either the ring is empty (the answer comes with a later
    // reply or was delivered) or someone else reads; wait for either.
    if (held || link->drainEpoch == epoch) os_condWait(link->cond, &link->lock);
  }
  // An answer that arrived counts even if the link was closed in the meantime.
  const TorsaCore_Result result = request->state == 0 ? request->result : TORSACORE_E_NOT_READY;
  os_mutexUnlock(&link->lock);
  // Needed after success too, since deliverReply leaves answered requests on the list and the
  // caller's request may be a local variable.
  dsp_cancelRequest(link, request);
  return result;
}

TorsaCore_Result res_queryValues(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                 int32_t inletId, TorsaCore_Value* target) {
  (void)instance;
  if (!res_isBound(record) || record->link == nullptr) return TORSACORE_E_NOT_READY;
  TorsaCore_Engine_Link* link = record->link;
  // Lives on this stack frame, so every path after registration has to unlink it before returning.
  // It is registered before the command is sent, because the answer may arrive before readInlet
  // returns.
  TorsaCore_Request request;
  TorsaCore_Result r = dsp_registerRequest(link, &request, target);
  if (r < 0) return r;
  r = clientOf(link)->readInlet(link->server, record->handle, inletId, request.id);
  // A failed command writes no reply: nothing would ever answer.
  if (r < 0) {
    dsp_cancelRequest(link, &request);
    return r;
  }
  return dsp_waitRequest(link, &request);
}

// --- Subscriptions ----------------------------------------------------------------------

TorsaCore_Result res_addValueListener(TorsaCore_Dsp_Instance* instance, TorsaCore_Value_Listener* listener,
                                      TorsaCore_Subscribed_Value* value, TorsaCore_Value_Callback callback,
                                      void* data) {
  if (instance == nullptr || listener == nullptr || value == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Program_Record* record = value->record;
  if (record == nullptr) return TORSACORE_E_BAD_ARG;
  if (!res_isBound(record) || record->link == nullptr) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Model_Db_Record model;
  if (record->modelIndex < 0 || loadModelRecord(instance, record->modelIndex, &model) < 0) {
    return TORSACORE_E_BAD_ARG;
  }
  // Only a value index that the record's model lists among its outputs can be listened to.
  bool found = false;
  for (uint32_t n = 0; n < model.outputCount && !found; ++n) {
    TorsaCore_Output_Entry out;
    TorsaCore_Result r = res_readModelOutput(&instance->modelDb, &model, n, &out);
    if (r < 0) return r;
    found = out.valueIndex == value->valueIndex;
  }
  if (!found) return TORSACORE_E_NOT_FOUND;

  TorsaCore_Engine_Link* link = record->link;
  // Filled in before the listener joins the list, because the message thread may use it as soon as
  // the link lock is free. The listener and its value are linked by address and must stay alive
  // until removed.
  listener->value = value;
  listener->callback = callback;
  listener->data = data;
  listener->next = nullptr;
  os_mutexLock(&link->lock);
  // One subscription per value index: each subscription forwards every
  // event once, and each message reaches every listener of that index.
  bool subscribed = false;
  // Walks to the end without stopping at a match, since the same pass finds the tail to append to
  // and whether the index already has a listener.
  TorsaCore_Value_Listener** at = &record->firstListener;
  for (; *at != nullptr; at = &(*at)->next) {
    if ((*at)->value != nullptr && (*at)->value->valueIndex == value->valueIndex) subscribed = true;
  }
  *at = listener;
  const int32_t tag = res_programTag(record);
  os_mutexUnlock(&link->lock);
  if (subscribed) return TORSACORE_OK;
  // Sent with the link lock free, for the reason given at dropListeners. The listener is already
  // on the list, so an event that follows at once still reaches it; if the command fails, it is
  // taken off again.
  TorsaCore_Result r = clientOf(link)->subscribe(link->server, record->handle, value->valueIndex, tag);
  if (r < 0) {
    res_removeValueListener(listener);
    return r;
  }
  return TORSACORE_OK;
}

void res_removeValueListener(TorsaCore_Value_Listener* listener) {
  if (listener == nullptr || listener->value == nullptr || listener->value->record == nullptr) return;
  TorsaCore_Program_Record* record = listener->value->record;
  TorsaCore_Engine_Link* link = record->link;
  if (link == nullptr) return;
  os_mutexLock(&link->lock);
  // The listener may be missing here, for instance after dropListeners emptied the list; then only
  // its own link is reset.
  for (TorsaCore_Value_Listener** at = &record->firstListener; *at != nullptr; at = &(*at)->next) {
    if (*at == listener) {
      *at = listener->next;
      break;
    }
  }
  listener->next = nullptr;
  os_mutexUnlock(&link->lock);
}

// --- Program records -----------------------------------------------------------------------

TorsaCore_Program_Record* res_allocProgram(TorsaCore_Engine_Link* link) {
  if (link == nullptr) return nullptr;
  os_mutexLock(&link->lock);
  TorsaCore_Program_Record* r = link->freeRecords;
  // Takes the head of the free list and resets all but link, handle and serial. The first two are
  // permanent; the serial is set by whoever loads the record. An empty list gives null.
  if (r != nullptr) {
    link->freeRecords = r->next;
    r->parent = nullptr;
    r->nodeIndex = -1;
    r->modelIndex = -1;
    r->firstChild = nullptr;
    r->firstListener = nullptr;
    r->next = nullptr;
    r->flags = 0;
  }
  os_mutexUnlock(&link->lock);
  return r;
}

void res_releaseChildren(TorsaCore_Program_Record* record) {
  if (record == nullptr || record->link == nullptr) return;
  TorsaCore_Engine_Link* link = record->link;
  // Detaches one child per round under the lock and releases it with the lock free, because the
  // release may send an unsubscribe command. The child is already off the list, so it is released
  // without unlinking.
  for (;;) {
    os_mutexLock(&link->lock);
    TorsaCore_Program_Record* child = record->firstChild;
    if (child != nullptr) {
      record->firstChild = child->next;
      child->next = nullptr;
      child->parent = nullptr;
    }
    os_mutexUnlock(&link->lock);
    if (child == nullptr) return;
    res_releaseProgram(child, false);
  }
}

void res_releaseProgram(TorsaCore_Program_Record* record, bool unlink) {
  if (record == nullptr || record->link == nullptr) return;
  TorsaCore_Engine_Link* link = record->link;
  res_releaseChildren(record);
  dropListeners(record);
  os_mutexLock(&link->lock);
  // Must happen before next is reused for the free list below; otherwise the parent's child list
  // would run on into the free records.
  if (unlink && record->parent != nullptr) unlinkChild(record->parent, record);
  if (link->root == record) link->root = nullptr;
  record->parent = nullptr;
  record->flags = 0;
  record->nodeIndex = -1;
  record->modelIndex = -1;
  // Released records go to the front, so the next allocation gets this same handle again. The
  // serial in the tag keeps messages for the old use from matching the new one.
  record->next = link->freeRecords;
  link->freeRecords = record;
  os_mutexUnlock(&link->lock);
}

void res_clearLoaded(TorsaCore_Program_Record* record) {
  if (record == nullptr || record->link == nullptr) return;
  os_mutexLock(&record->link->lock);
  record->flags &= ~(TORSACORE_PROGRAM_LOADED | TORSACORE_PROGRAM_BOUND);
  clearBoundBelow(record);
  os_mutexUnlock(&record->link->lock);
}

// Serial 3 with handle 5 gives 3 * 65536 + 5 = 196613. Only the low 16 bits of each part survive,
// so handles must stay below 65536 to be distinct, and serials repeat after 65536 loads.
int32_t res_programTag(const TorsaCore_Program_Record* record) {
  return static_cast<int32_t>(record->serial << 16 | (record->handle & 0xFFFFu));
}

// Searches depth first, the record itself before its children. Children share their parent's
// serial and differ by handle. The caller holds the link lock so that the tree stands still.
TorsaCore_Program_Record* res_findProgramByTag(TorsaCore_Program_Record* record, int32_t tag) {
  if (record == nullptr) return nullptr;
  if (res_programTag(record) == tag) return record;
  for (TorsaCore_Program_Record* c = record->firstChild; c != nullptr; c = c->next) {
    TorsaCore_Program_Record* found = res_findProgramByTag(c, tag);
    if (found != nullptr) return found;
  }
  return nullptr;
}

TorsaCore_Result res_loadProgram(TorsaCore_Engine_Link* link, uint32_t rootTemplate) {
  if (link == nullptr || link->server == nullptr || link->instance == nullptr) return TORSACORE_E_NOT_READY;
  TorsaCore_Dsp_Instance* instance = link->instance;
  if (link->root != nullptr) res_releaseProgram(link->root, true);
  TorsaCore_Program_Record* root = res_allocProgram(link);
  if (root == nullptr) return TORSACORE_E_NO_RECORD;
  os_mutexLock(&link->lock);
  link->root = root;
  os_mutexUnlock(&link->lock);

  const TorsaCore_Dsp_Client* c = clientOf(link);
  c->batchBegin(link->server);
  // While this is set, res_setValue leaves the commit to the one below, so the load is not split.
  // The commit also runs when no image was found, to match the begin.
  link->batchOpen = 1;
  TorsaCore_Stream* stream = nullptr;
  uint64_t bytes = 0;
  TorsaCore_Result r = instance->provider.getImage(instance->providerContext, 0, &stream, &bytes);
  if (r >= 0) {
    r = c->loadGraphTemplate(link->server, stream, bytes, rootTemplate, root->handle, TORSACORE_REPLY_LOAD_ACK);
  }
  c->batchCommit(link->server);
  link->batchOpen = 0;

  os_mutexLock(&link->lock);
  link->loadCounter += 1;
  root->serial = link->loadCounter;
  root->flags = (root->flags | TORSACORE_PROGRAM_LOADED | TORSACORE_PROGRAM_BOUND) & ~TORSACORE_PROGRAM_CHILDREN_RESOLVED;
  os_mutexUnlock(&link->lock);
  if (stream != nullptr) instance->provider.releaseImage(instance->providerContext, stream);
  return r < 0 ? r : TORSACORE_OK;
}

// Stops at the first failure; engines loaded before it stay loaded.
TorsaCore_Result res_loadAllPrograms(TorsaCore_Dsp_Instance* instance) {
  if (instance == nullptr) return TORSACORE_E_BAD_ARG;
  for (uint32_t i = 0; i < instance->engineCount; ++i) {
    TorsaCore_Result r = res_loadProgramAt(instance, i);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

TorsaCore_Result res_loadProgramAt(TorsaCore_Dsp_Instance* instance, uint32_t engineIndex) {
  if (instance == nullptr || engineIndex >= instance->engineCount || instance->links == nullptr) {
    return TORSACORE_E_BAD_ARG;
  }
  // A single engine uses template 0. With several, template 0 is passed over: engine 0 takes 1,
  // engine 1 takes 2, and so on.
  const uint32_t rootTemplate = instance->engineCount == 1 ? 0 : engineIndex + 1;
  return res_loadProgram(&instance->links[engineIndex], rootTemplate);
}

TorsaCore_Result res_loadModel(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                               const TorsaCore_Model_Db_Record* model) {
  if (instance == nullptr || record == nullptr || model == nullptr) return TORSACORE_E_BAD_ARG;
  // Asks for the loaded flag, not the bound one: a failed model load below clears only the bound
  // flag, so the same record can be given another model.
  if ((record->flags & TORSACORE_PROGRAM_LOADED) == 0) return TORSACORE_E_NOT_READY;
  TorsaCore_Engine_Link* link = record->link;
  if (link == nullptr) return TORSACORE_E_NOT_READY;
  os_mutexLock(&link->lock);
  record->flags &= ~TORSACORE_PROGRAM_CHILDREN_RESOLVED;
  os_mutexUnlock(&link->lock);
  if (model->notLoadable != 0) return TORSACORE_E_NOT_LOADABLE;
  // The record's index comes from the file: it must name a record there.
  if (model->index >= instance->modelDb.modelCount) return TORSACORE_E_BAD_ARG;

  TorsaCore_Stream* stream = nullptr;
  uint64_t bytes = 0;
  TorsaCore_Result r = instance->provider.getImage(instance->providerContext, model->image, &stream, &bytes);
  if (r >= 0) {
    // Done only once the image is at hand, so a failed lookup does not release the old children
    // and listeners.
    res_releaseChildren(record);
    dropListeners(record);
    const TorsaCore_Dsp_Client* c = clientOf(link);
    c->batchBegin(link->server);
    r = c->loadProgram(link->server, record->handle, stream, bytes, TORSACORE_REPLY_LOAD_ACK);
    c->batchCommit(link->server);
    instance->provider.releaseImage(instance->providerContext, stream);
  }
  if (r >= 0) {
    os_mutexLock(&link->lock);
    record->modelIndex = static_cast<int32_t>(model->index);
    link->loadCounter += 1;
    // Set before the children are resolved, because each child copies this serial for its own tag.
    record->serial = link->loadCounter;
    record->flags |= TORSACORE_PROGRAM_LOADED | TORSACORE_PROGRAM_BOUND;
    os_mutexUnlock(&link->lock);
    r = res_resolveChildren(instance, record, model);
  }
  if (r < 0) {
    os_mutexLock(&link->lock);
    record->flags &= ~TORSACORE_PROGRAM_BOUND;
    clearBoundBelow(record);
    os_mutexUnlock(&link->lock);
  }
  return r;
}

TorsaCore_Result res_loadModelById(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                   int32_t modelId) {
  if (instance == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Model_Db_Record model;
  TorsaCore_Result r = res_findModelRecord(&instance->modelDb, modelId, &model);
  if (r < 0) return r;
  return res_loadModel(instance, record, &model);
}

TorsaCore_Result res_selectChoice(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                  uint32_t choice) {
  TorsaCore_Model_Db_Record model;
  TorsaCore_Result r = res_readChoiceModel(instance, record, choice, &model);
  if (r < 0) return r;
  return res_loadModel(instance, record, &model);
}

TorsaCore_Result res_resolveChildren(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                     const TorsaCore_Model_Db_Record* model) {
  if (instance == nullptr || record == nullptr || model == nullptr || record->link == nullptr) {
    return TORSACORE_E_BAD_ARG;
  }
  TorsaCore_Engine_Link* link = record->link;
  // Works in groups: up to 12 child nodes are read and checked from the database before the
  // commands for them are sent. A model with 30 children goes in groups of 12, 12 and 6.
  constexpr uint32_t kGroup = 12;
  struct Child {
    uint32_t port;
    int32_t node;
    int32_t model;
  };
  for (uint32_t first = 0; first < model->childCount; first += kGroup) {
    Child group[kGroup];
    uint32_t n = 0;
    for (; n < kGroup && first + n < model->childCount; ++n) {
      TorsaCore_Node_Record node;
      TorsaCore_Result r = res_readChildNode(&instance->modelDb, model, first + n, &node);
      if (r < 0) return r;
      group[n] = {node.port, node.index, -1};
      // With exactly one choice the child's model is settled, so its index is checked and its
      // record read once to prove it readable. Any other child keeps model index -1 until a model
      // is loaded into it.
      if (node.choiceCount == 1) {
        TorsaCore_Model_Db_Record single;
        if (node.singleModel < 0 || static_cast<uint32_t>(node.singleModel) >= instance->modelDb.modelCount) {
          return TORSACORE_E_BAD_ARG;
        }
        r = loadModelRecord(instance, node.singleModel, &single);
        if (r < 0) return r;
        group[n].model = node.singleModel;
      }
    }
    for (uint32_t k = 0; k < n; ++k) {
      TorsaCore_Program_Record* child = res_allocProgram(link);
      if (child == nullptr) {
        res_releaseChildren(record);
        return TORSACORE_E_NO_RECORD;
      }
      child->nodeIndex = group[k].node;
      child->modelIndex = group[k].model;
      TorsaCore_Result r = clientOf(link)->childPort(link->server, record->handle, group[k].port, child->handle,
                                                     TORSACORE_REPLY_LOAD_ACK);
      if (r < 0) {
        // Released without unlinking, because the child has not been appended yet; only children
        // whose command succeeded join the tree.
        res_releaseProgram(child, false);
        res_releaseChildren(record);
        return r;
      }
      os_mutexLock(&link->lock);
      child->serial = record->serial;
      child->flags = TORSACORE_PROGRAM_LOADED | TORSACORE_PROGRAM_BOUND;
      child->parent = record;
      appendChild(record, child);
      os_mutexUnlock(&link->lock);
    }
  }
  os_mutexLock(&link->lock);
  record->flags |= TORSACORE_PROGRAM_CHILDREN_RESOLVED;
  os_mutexUnlock(&link->lock);
  return TORSACORE_OK;
}

TorsaCore_Result res_ensureChildren(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record) {
  if (instance == nullptr || !res_isBound(record)) return TORSACORE_E_NOT_READY;
  if ((record->flags & TORSACORE_PROGRAM_CHILDREN_RESOLVED) != 0) return TORSACORE_OK;
  // Children without the resolved flag belong to an unfinished or outdated set; resolving again
  // would append a second set behind them.
  if (record->firstChild != nullptr) return TORSACORE_E_NOT_READY;
  TorsaCore_Model_Db_Record model;
  TorsaCore_Result r = loadModelRecord(instance, record->modelIndex, &model);
  if (r < 0) return r;
  return res_resolveChildren(instance, record, &model);
}

TorsaCore_Result res_findChildByType(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                     int32_t typeId, TorsaCore_Program_Record** out) {
  if (instance == nullptr || !res_isBound(record)) return TORSACORE_E_NOT_READY;
  if ((record->flags & TORSACORE_PROGRAM_CHILDREN_RESOLVED) == 0) {
    TorsaCore_Result r = res_ensureChildren(instance, record);
    if (r < 0) return r;
  }
  // Only the threads that edit the tree change child lists, and this is one.
  for (TorsaCore_Program_Record* c = record->firstChild; c != nullptr; c = c->next) {
    TorsaCore_Node_Record node;
    if (res_readNodeRecordAt(&instance->modelDb, c->nodeIndex, &node) < 0) return TORSACORE_E_BAD_ARG;
    if (node.typeId == typeId) {
      // A null out is allowed and merely asks whether such a child exists. With several of the
      // same type, the first in child order wins.
      if (out != nullptr) *out = c;
      return TORSACORE_OK;
    }
  }
  return TORSACORE_E_NOT_FOUND;
}

TorsaCore_Result res_connectPrograms(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* a,
                                     TorsaCore_Program_Record* b) {
  if (instance == nullptr || !res_isBound(a) || !res_isBound(b)) return TORSACORE_E_NOT_READY;
  // Port numbers have meaning only within one parent, so both records must be its children on the
  // same link. A root has no parent and is refused.
  if (a->parent == nullptr || a->parent != b->parent || a->link != b->link) return TORSACORE_E_BAD_ARG;
  TorsaCore_Node_Record na;
  TorsaCore_Node_Record nb;
  if (res_readNodeRecordAt(&instance->modelDb, a->nodeIndex, &na) < 0 ||
      res_readNodeRecordAt(&instance->modelDb, b->nodeIndex, &nb) < 0) {
    return TORSACORE_E_BAD_ARG;
  }
  TorsaCore_Engine_Link* link = a->link;
  // Note the argument order: b's port goes first, then a's.
  return clientOf(link)->linkPorts(link->server, a->parent->handle, nb.port, na.port, TORSACORE_REPLY_LOAD_ACK);
}

namespace {

// What a command is handed for a value: the data of texts and arrays, the
// word itself for every other kind.
const void* valueData(const TorsaCore_Value* value) {
  if (value->kind == TORSACORE_VALUE_KIND_TEXT) return value->text;
  if (value->kind == TORSACORE_VALUE_KIND_ARRAY) return value->array;
  return &value->word;
}

}  // namespace

TorsaCore_Result res_setValue(TorsaCore_Program_Record* record, int32_t inletId, const TorsaCore_Value* value) {
  if (!res_isBound(record) || record->link == nullptr) return TORSACORE_E_NOT_READY;
  if (value == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Engine_Link* link = record->link;
  TorsaCore_Result r = clientOf(link)->sendValue(link->server, record->handle, inletId, valueData(value));
  // Committed at once so that a single value takes effect without further calls, unless
  // res_loadProgram has a batch open on this link.
  if (link->batchOpen == 0) clientOf(link)->batchCommit(link->server);
  return r;
}

TorsaCore_Result res_setValues(const TorsaCore_Value_Entry* entries, uint32_t count) {
  if (entries == nullptr && count != 0) return TORSACORE_E_BAD_ARG;
  TorsaCore_Engine_Link* open = nullptr;
  TorsaCore_Result result = TORSACORE_OK;
  for (uint32_t i = 0; i < count && result >= 0; ++i) {
    const TorsaCore_Value_Entry& e = entries[i];
    if (!res_isBound(e.record) || e.record->link == nullptr) {
      result = TORSACORE_E_NOT_READY;
      break;
    }
    if (e.value == nullptr) {
      result = TORSACORE_E_BAD_ARG;
      break;
    }
    TorsaCore_Engine_Link* link = e.record->link;
    // Consecutive entries for one link share a batch. Links A, A, B give two batches, while A, B,
    // A gives three, so callers do best to keep a link's entries together.
    if (link != open) {
      if (open != nullptr) clientOf(open)->batchCommit(open->server);
      clientOf(link)->batchBegin(link->server);
      open = link;
    }
    result = clientOf(link)->sendValue(link->server, e.record->handle, e.inletId, valueData(e.value));
  }
  // Runs after a failure as well: the batch is closed and the values sent before the bad entry
  // still go out.
  if (open != nullptr) clientOf(open)->batchCommit(open->server);
  return result;
}

TorsaCore_Result res_setEngineValue(TorsaCore_Engine_Link* links, uint32_t linkCount, uint32_t engineIndex,
                                    int32_t code, const TorsaCore_Value* value) {
  if (links == nullptr || engineIndex >= linkCount || links[engineIndex].server == nullptr) {
    return TORSACORE_E_NOT_READY;
  }
  if (value == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Engine_Link* link = &links[engineIndex];
  // Length in bytes of what valueData points at: 4 for a plain word, 4 for the text "abc" with its
  // terminator, 16 for an array of 3 elements with its count word. A null text or array is sent
  // with length 0.
  uint64_t length = 4;
  if (value->kind == TORSACORE_VALUE_KIND_TEXT) {
    length = value->text != nullptr ? std::strlen(value->text) + 1 : 0;
  } else if (value->kind == TORSACORE_VALUE_KIND_ARRAY) {
    length = value->array != nullptr ? (static_cast<uint64_t>(value->array[0]) + 1) * 4 : 0;
  }
  TorsaCore_Result r = clientOf(link)->setEngineValue(link->server, code, valueData(value), length);
  clientOf(link)->batchCommit(link->server);
  return r;
}
