// The DSP instance: the engine-side half of one engine instance. It opens
// the three resource streams, creates the engine contexts, links each one
// through an engine link, runs their worker threads and one message thread
// "dspInstance tasks", and offers the flow host a tree of program records:
// one per graph port handle, each loaded with the program of a model from
// the model database. The message thread drains the command servers'
// replies: answers wake the requests waiting for them, subscription
// messages update subscribed values and call their listeners.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/dsp/dsp_value.h"
#include "engine/runtime/resources/entry_index.h"
#include "engine/runtime/memory/id_map.h"
#include "engine/runtime/resources/image_pack.h"
#include "engine/runtime/resources/model_db.h"
#include "engine/runtime/os/os_cond.h"
#include "engine/runtime/os/os_mutex.h"
#include "engine/runtime/os/os_thread.h"

struct TorsaCore_Command_Server;
struct TorsaCore_Dsp_Instance;
struct TorsaCore_Engine_Link;
struct TorsaCore_Value_Listener;

enum : uint32_t {
  TORSACORE_PROGRAM_LOADED = 1u << 0,
  TORSACORE_PROGRAM_BOUND = 1u << 1,
  TORSACORE_PROGRAM_CHILDREN_RESOLVED = 1u << 2,
  // Replies are read into a buffer of this size; a larger one is skipped.
  TORSACORE_REPLY_BUFFER_BYTES = 512,
  // What a kind-4 request target must hold.
  TORSACORE_TEXT_TARGET_BYTES = 512,
  TORSACORE_INSTANCE_THREAD_TAG = 8,
  // Subscription messages a waiting caller reads past, kept for the message
  // thread: how many, and how many words of each.
  TORSACORE_DEFERRED_MESSAGES = 16,
  TORSACORE_DEFERRED_WORDS = 8,
};

enum { TORSACORE_E_NOT_LOADABLE = -2 };  // the model record refuses loads

// Hands out the pack's images to the engines.
struct TorsaCore_Image_Provider {
  // -> 0 with the stream left at image n and its length in bytes, or negative.
  TorsaCore_Result (*getImage)(void* context, uint32_t n, TorsaCore_Stream** outStream, uint64_t* outBytes);
  void (*releaseImage)(void* context, TorsaCore_Stream* stream);
  void (*notify)(void* context);
};

// One per graph port handle of an engine; record j always uses handle j.
struct TorsaCore_Program_Record {
  TorsaCore_Engine_Link* link;
  uint32_t handle;
  TorsaCore_Program_Record* parent;
  int32_t nodeIndex;   // node record index, -1 none
  int32_t modelIndex;  // model record index, -1 none
  TorsaCore_Program_Record* firstChild;
  TorsaCore_Value_Listener* firstListener;
  TorsaCore_Program_Record* next;  // sibling list, or the free list
  uint32_t serial;                 // changes with every load
  uint32_t flags;                  // TORSACORE_PROGRAM_*
};

// A value a listener follows: the program record, the value index (the
// event code the record's program posts it under) and the last value. The
// kind is set by the subscriber; a kind-4 value's text must hold
// TORSACORE_TEXT_TARGET_BYTES bytes, a kind-6 value's array as many
// elements as its first word says.
struct TorsaCore_Subscribed_Value {
  TorsaCore_Program_Record* record;
  int32_t valueIndex;
  TorsaCore_Value value;
};

typedef void (*TorsaCore_Value_Callback)(TorsaCore_Subscribed_Value* value, void* data);

struct TorsaCore_Value_Listener {
  TorsaCore_Subscribed_Value* value;
  TorsaCore_Value_Callback callback;
  void* data;
  TorsaCore_Value_Listener* next;
};

// A synchronous read: registered, answered by the message thread, waited for.
struct TorsaCore_Request {
  uint32_t state;  // 1 pending, 0 answered
  int32_t result;  // payload words, or negative
  int32_t id;
  TorsaCore_Value* target;  // or null; a kind-4 target holds 512 bytes of text
  void* buffer;             // or null
  uint64_t capacity;        // bytes at buffer
  TorsaCore_Request* next;
};

struct TorsaCore_Engine_Link {
  TorsaCore_Command_Server* server;  // its client table comes first
  TorsaCore_Mutex lock;  // requests, free list, child and listener lists, reply-ready flags
  TorsaCore_Cond cond;   // wakes request waiters
  TorsaCore_Program_Record* root;
  TorsaCore_Request* pending;
  uint32_t nextId;
  uint8_t batchOpen;
  uint32_t loadCounter;
  TorsaCore_Program_Record* freeRecords;
  uint32_t replyReady;  // bit 0
  TorsaCore_Dsp_Instance* instance;
  uint32_t engineIndex;
  uint8_t closed;  // delivery has stopped: no request will be answered
  // Held while one reply is read from the ring and, when it answers a
  // request, delivered; never while a listener runs. A caller waiting for
  // its answer reads the ring itself when the message thread is held up in
  // a listener, so that a listener waiting for a lock the caller holds
  // cannot stall the answer.
  TorsaCore_Mutex drainLock;
  uint32_t drainEpoch;  // link lock; advances whenever the drain lock is let go
  struct {
    int32_t words;
    uint32_t payload[TORSACORE_DEFERRED_WORDS];
  } deferred[TORSACORE_DEFERRED_MESSAGES];  // link lock
  uint32_t deferredFirst;
  uint32_t deferredCount;
  uint64_t deferredDropped;
};

struct TorsaCore_Dsp_Instance {
  // What the engines and the flow host reach the resources through.
  TorsaCore_Engine_Link* accessLinks;
  uint32_t accessLinkCount;
  TorsaCore_Model_Db* accessModelDb;
  TorsaCore_Image_Provider provider;
  void* providerContext;

  TorsaCore_Model_Db modelDb;
  TorsaCore_Entry_Index entryIndex;
  TorsaCore_Image_Pack imagePack;
  // The image getImage hands out reads through this window, so that a
  // stream the host shares with other instances keeps its position to each
  // read. Images are loaded one at a time, by the thread that holds the
  // flow host's edit protocol or the instance lock.
  TorsaCore_Pack_Window imageWindow;

  TorsaCore_Engine_Link* links;
  TorsaCore_Dsp_Engine* engines;
  TorsaCore_Program_Record** records;  // per link: its handle-slot count of records

  TorsaCore_Cond cond;   // wakes the message thread
  TorsaCore_Mutex lock;  // running and messagesPending
  TorsaCore_Thread messageThread;
  uint8_t running;
  uint8_t messagesPending;
  uint32_t engineCount;
  uint32_t recordCount;  // per link
  // How far creation got, so that a stop after a failure releases just that.
  uint32_t enginesMade;
  uint32_t linksMade;
  uint8_t lockMade;
  // Set first when delivery stops: a drain in progress ends at the next
  // reply, however fast the engines keep writing.
  std::atomic<uint8_t> deliveryStopped;
};

// --- Lifecycle --------------------------------------------------------------
// The record must be zeroed. unused is not read. -> 0 or negative; after a
// failure dsp_stopInstance releases what was made.
TorsaCore_Result dsp_createInstance(TorsaCore_Dsp_Instance* instance, const TorsaCore_Engine_Config* config,
                                    TorsaCore_Id_Map* blockRegistry, TorsaCore_Id_Map* nodeRegistry, void* unused,
                                    TorsaCore_Stream* modelDbStream, TorsaCore_Stream* entryStream,
                                    TorsaCore_Stream* packStream);
// Stopping. Listener callbacks run on the message thread and may take locks
// of their own (the engine instance's lock, meter and tuner locks); joining
// that thread while holding such a lock could wait forever. So stopping has
// two steps:
// dsp_stopDelivery ends value delivery and joins the message thread; the
// caller holds no lock a listener takes. Requests still waiting are woken
// with -4. Safe to repeat.
void dsp_stopDelivery(TorsaCore_Dsp_Instance* instance);
// Runs dsp_stopDelivery if that has not happened, then stops the workers
// and frees everything but the record and the streams. The render must have
// stopped. Safe to repeat; not from the message thread.
void dsp_stopInstance(TorsaCore_Dsp_Instance* instance);
// -> 0 with the engine contexts, or -3 when there are none.
TorsaCore_Result dsp_getEngines(TorsaCore_Dsp_Instance* instance, TorsaCore_Dsp_Engine** out);

// The image provider's operations (context: the instance).
TorsaCore_Result dsp_getImage(void* instance, uint32_t n, TorsaCore_Stream** outStream, uint64_t* outBytes);
void dsp_signalMessages(void* instance);
void dsp_linkReplyReady(void* link);
int dsp_messageMain(void* instance);
void dsp_drainReplies(TorsaCore_Dsp_Instance* instance);

// --- Requests -----------------------------------------------------------------
TorsaCore_Result dsp_registerRequest(TorsaCore_Engine_Link* link, TorsaCore_Request* request,
                                     TorsaCore_Value* target);
// Not from the message thread. -> the request's result.
TorsaCore_Result dsp_waitRequest(TorsaCore_Engine_Link* link, TorsaCore_Request* request);
void dsp_cancelRequest(TorsaCore_Engine_Link* link, TorsaCore_Request* request);
// Reads values through the record's program inlet. -4 when the record is
// not loaded and bound.
TorsaCore_Result res_queryValues(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                 int32_t inletId, TorsaCore_Value* target);

// --- Program records ------------------------------------------------------------
TorsaCore_Result res_loadProgram(TorsaCore_Engine_Link* link, uint32_t rootTemplate);
// Template 0 with one engine, else engine index + 1 for each.
TorsaCore_Result res_loadAllPrograms(TorsaCore_Dsp_Instance* instance);
TorsaCore_Result res_loadProgramAt(TorsaCore_Dsp_Instance* instance, uint32_t engineIndex);
TorsaCore_Result res_loadModel(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                               const TorsaCore_Model_Db_Record* model);
TorsaCore_Result res_loadModelById(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                   int32_t modelId);
TorsaCore_Result res_selectChoice(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                  uint32_t choice);
TorsaCore_Result res_resolveChildren(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                     const TorsaCore_Model_Db_Record* model);
TorsaCore_Result res_ensureChildren(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record);
TorsaCore_Result res_findChildByType(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* record,
                                     int32_t typeId, TorsaCore_Program_Record** out);
void res_releaseProgram(TorsaCore_Program_Record* record, bool unlink);
void res_releaseChildren(TorsaCore_Program_Record* record);
TorsaCore_Program_Record* res_allocProgram(TorsaCore_Engine_Link* link);
void res_clearLoaded(TorsaCore_Program_Record* record);
int32_t res_programTag(const TorsaCore_Program_Record* record);
TorsaCore_Program_Record* res_findProgramByTag(TorsaCore_Program_Record* record, int32_t tag);
TorsaCore_Result res_connectPrograms(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* a,
                                     TorsaCore_Program_Record* b);
TorsaCore_Result res_setValue(TorsaCore_Program_Record* record, int32_t inletId, const TorsaCore_Value* value);

struct TorsaCore_Value_Entry {
  TorsaCore_Program_Record* record;
  int32_t inletId;
  const TorsaCore_Value* value;
};
TorsaCore_Result res_setValues(const TorsaCore_Value_Entry* entries, uint32_t count);
// -4 for a missing link (engineIndex at or beyond linkCount).
TorsaCore_Result res_setEngineValue(TorsaCore_Engine_Link* links, uint32_t linkCount, uint32_t engineIndex,
                                    int32_t code, const TorsaCore_Value* value);

// --- Subscriptions ----------------------------------------------------------------
TorsaCore_Result res_addValueListener(TorsaCore_Dsp_Instance* instance, TorsaCore_Value_Listener* listener,
                                      TorsaCore_Subscribed_Value* value, TorsaCore_Value_Callback callback,
                                      void* data);
void res_removeValueListener(TorsaCore_Value_Listener* listener);

// --- Model database lookups per program record --------------------------------------
bool res_isBound(const TorsaCore_Program_Record* record);
// The parameter count of the record's model; 0 on any failure.
uint32_t res_getNodeEntryCount(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record);
// -> 0, -4 (not loaded and bound), -3 (model index -1, no out, n at or
// beyond the count) or a stream error.
TorsaCore_Result res_readNodeEntry(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                   TorsaCore_Param_Entry* out, uint32_t n);
// -> 0, -4, -21.
TorsaCore_Result res_findNodeEntry(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                   int32_t parameterId, uint32_t* outIndex);
TorsaCore_Result res_getInletId(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                int32_t parameterId, int32_t* outInletId);
uint32_t res_getOutputCount(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record);
// -> 0, -4 or -3.
TorsaCore_Result res_readOutputEntry(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                     uint32_t n, TorsaCore_Output_Entry* out);
TorsaCore_Result res_getModelId(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                int32_t* out);
// The record's own node record. -> 0, -4 (not loaded), -3.
TorsaCore_Result res_readNodeRecord(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                    TorsaCore_Node_Record* out);
// Needs only the loaded bit. 0 on any failure.
uint32_t res_getChoiceCount(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record);
// -> 0, -4, -3.
TorsaCore_Result res_readChoiceModel(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                     uint32_t n, TorsaCore_Model_Db_Record* out);
// -> 0, -4, -21.
TorsaCore_Result res_findChoice(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                int32_t modelId, uint32_t* outChoice);
