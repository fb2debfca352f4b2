// The two chunks a host saves: the control state (every published
// parameter's value) and the processor's whole state, the tagged chunk
// stream its GetState writes, under the variant's state tag.
#include <cstring>

#include "foundation/qv_buffer.h"
#include "plugin/aax/k47_aax_process.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/vst3/shell/variant_state_tag.h"

namespace {

constexpr uint64_t kStateInitialBytes = 256;

// The state under the processor lock, which the render thread only tries.
int32_t WriteState(QvPluginProcessor2& processor, QvBuffer& out) {
  // Lock may wait for the render thread, but not the other way round: RenderAudio uses TryLock,
  // and a block that arrives during GetState keeps its values in the backlog.
  processor.Lock();
  const int32_t r = processor.GetState(out);
  processor.Unlock();
  return r;
}

}  // namespace

AAX_CTypeID K47AAXProcess::StateChunkID() {
  // Worked out from the product name on the first call and kept, so the id listed to the host and
  // the ones compared in GetChunk and SetChunk are the same.
  static const AAX_CTypeID tag = QvVariantStateTag(QvVariantRecord().productName);
  return tag;
}

AAX_Result K47AAXProcess::GetNumberOfChunks(int32_t* numChunks) const {
  if (numChunks == nullptr) return AAX_ERROR_NULL_OBJECT;
  *numChunks = 2;
  return AAX_SUCCESS;
}

AAX_Result K47AAXProcess::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const {
  if (chunkID == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Indexes 0 and 1 must stay in step with the count of 2 that GetNumberOfChunks reports. Another
  // index gets an id of 0 along with the error.
  if (index == 0) {
    *chunkID = kControlsChunkID;
  } else if (index == 1) {
    *chunkID = StateChunkID();
  } else {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  return AAX_SUCCESS;
}

AAX_Result K47AAXProcess::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const {
  if (size == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (chunkID == kControlsChunkID) {
    // Building fills mChunkParser, so it comes before the size is read. The size is remembered in
    // controlsSize_ for GetChunk to compare with.
    BuildChunkData();
    const int32_t controls = mChunkParser.GetChunkDataSize();
    controlsSize_ = controls;
    if (controls >= 0) {
      *size = static_cast<uint32_t>(controls);
      return AAX_SUCCESS;
    }
  }
  if (processor_ == nullptr) return AAX_ERROR_NOT_INITIALIZED;
  // The size is what was written, even when writing failed.
  QvBuffer state(QvBuffer::kQvBufferGrowDouble, kStateInitialBytes);
  WriteState(*processor_, state);
  // GetChunk copies only if the state still has this length, so a size query has to come before
  // it. If 900 bytes were answered and the state has since grown to 920, GetChunk returns an error
  // instead of writing 20 bytes past the host's room.
  stateSize_ = static_cast<int64_t>(state.GetLength());
  *size = static_cast<uint32_t>(state.GetLength());
  return AAX_SUCCESS;
}

AAX_Result K47AAXProcess::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const {
  if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (chunkID == StateChunkID()) {
    if (processor_ == nullptr) return AAX_ERROR_NOT_INITIALIZED;
    QvBuffer state(QvBuffer::kQvBufferGrowDouble, kStateInitialBytes);
    // A failed write ends the call here, before the host's chunk is touched.
    if (WriteState(*processor_, state) < 0) return AAX_ERROR_INVALID_CHUNK_ID;
    // The host made room for what the size query answered, no more.
    if (static_cast<int64_t>(state.GetLength()) != stateSize_) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    std::memcpy(chunk->fData, state.GetData(), state.GetLength());
    chunk->fSize = static_cast<int32_t>(state.GetLength());
    return AAX_SUCCESS;
  }
  if (chunkID != kControlsChunkID) return AAX_ERROR_INVALID_CHUNK_ID;
  BuildChunkData();
  // The chunk has just been rebuilt, so its size is checked again against the one the host was
  // told. A size of 0 is refused as well.
  if (mChunkParser.GetChunkDataSize() != controlsSize_ || controlsSize_ == 0) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  chunk->fVersion = GetNumPlugInChanges();
  // Clearing first and copying at most one byte less than the field holds keeps the name
  // terminated, whatever its length.
  std::memset(chunk->fName, 0, sizeof chunk->fName);
  std::strncpy(reinterpret_cast<char*>(chunk->fName), kControlsChunkName, sizeof chunk->fName - 1);
  return mChunkParser.GetChunkData(chunk);
}

AAX_Result K47AAXProcess::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) {
  if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  // The control chunk, and an id that is not the state tag, are left to the base class.
  if (chunkID != StateChunkID()) return AAX_CMonolithicParameters::SetChunk(chunkID, chunk);
  // fSize is signed and becomes uint64_t below, where -1 would turn into an enormous length, so
  // the range is checked before the cast.
  if (chunk->fSize < 0 || chunk->fSize > kMaxChunkBytes) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  if (processor_ == nullptr) return AAX_ERROR_NOT_INITIALIZED;
  processor_->Lock();
  // SetState runs under the same lock as the render thread's work, so no block is processed with a
  // half-loaded state. Its result goes back to the host unchanged.
  const int32_t r = processor_->SetState(chunk->fData, static_cast<uint64_t>(chunk->fSize));
  processor_->Unlock();
  return r;
}

AAX_Result K47AAXProcess::CompareActiveChunk(const AAX_SPlugInChunk*, bool* isEqual) const {
  if (isEqual != nullptr) *isEqual = false;
  return AAX_ERROR_NULL_OBJECT;
}
