/*
 * Serves one bundle entry to the engine as a seekable, read-only stream over a source that runs
 * only forward from its start. Decoded bytes sit in a small set of blocks: Seek reuses a block
 * that covers the target, or has Refill restart the source and read up to it. At most one block is
 * fresh, meaning that the source stands right after its contents, and only from that one can Read
 * go on through Continue. The engine enters through the static Op functions.
 */
#include "plugin/core/adapter/resource_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kNoBlockMemory = -2;
constexpr int32_t kOutOfRange = -1;
constexpr int32_t kReadOnly = -3;

}  // namespace

const TorsaCore_Stream_Ops QvResourceStream::kOps = {OpRead, OpWrite, OpSeek, OpFlush};

QvResourceStream::QvResourceStream() {
  face_.stream.ops = &kOps;
  face_.self = this;
  for (uint32_t i = 0; i < kMaxBlocks; ++i) blocks_[i].index = static_cast<int32_t>(i);
}

QvResourceStream::~QvResourceStream() { Close(); }

QvResourceStream* QvResourceStream::Of(TorsaCore_Stream* stream) {
  // The cast holds only while stream is Face's first member, so that both share one address.
  return reinterpret_cast<Face*>(stream)->self;
}

int64_t QvResourceStream::OpRead(TorsaCore_Stream* stream, void* buffer, uint64_t n) {
  return Of(stream)->Read(buffer, n);
}

int64_t QvResourceStream::OpWrite(TorsaCore_Stream*, const void*, uint64_t) { return kReadOnly; }

TorsaCore_Result QvResourceStream::OpSeek(TorsaCore_Stream* stream, int64_t offset, int32_t whence) {
  return Of(stream)->Seek(offset, whence);
}

TorsaCore_Result QvResourceStream::OpFlush(TorsaCore_Stream*, int32_t) { return 0; }

int32_t QvResourceStream::Open(const QvResourceEntry* entry) {
  Close();
  if (entry == nullptr || entry->source == nullptr) return kOutOfRange;
  // Positions are 32-bit signed: a longer entry cannot be served.
  if (entry->length > static_cast<uint32_t>(INT32_MAX)) return kOutOfRange;
  face_.stream.ops = &kOps;
  marker_ = kMarker;
  entry_ = entry;
  kind_ = static_cast<int32_t>(entry->kind);
  if (entry->kind == kQvResourceModelDatabase) {
    blockSize_ = 16384;
    blockCount_ = 32;
  } else if (entry->kind == kQvResourceEntryIndex) {
    blockSize_ = 4096;
    blockCount_ = 2;
  } else {
    blockSize_ = 65536;
    blockCount_ = 32;
  }
  storedLength_ = entry->storedLength;
  length_ = static_cast<int32_t>(entry->length);
  sourcePos_ = 0;
  refills_ = 0;
  for (int32_t i = 0; i < blockCount_; ++i) {
    Block& b = blocks_[i];
    b.pos = -1;
    b.cursor = 0;
    b.valid = 0;
    // The slack leaves room for a source whose decoded output is longer than the stored bytes it
    // took.
    b.capacity = static_cast<int32_t>(blockSize_ + kBlockSlack);
    b.fresh = false;
    b.index = i;
    b.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(b.capacity)));
    if (b.data == nullptr) return kNoBlockMemory;
  }
  int32_t r = entry_->source->Restart();
  if (r < 0) return r;
  current_ = 0;
  lastVictim_ = 0;
  // This fills a block and makes it current, so a read can follow at once. An entry of length 0
  // fails here, because offset 0 is already its end.
  return Seek(0, TORSACORE_SEEK_SET);
}

int32_t QvResourceStream::Close() {
  for (Block& b : blocks_) {
    if (b.data != nullptr) {
      // The entries are our content; none of it outlives the stream in freed memory.
      explicit_bzero(b.data, static_cast<size_t>(b.capacity));
      std::free(b.data);
    }
    b.data = nullptr;
    b.pos = -1;
    b.cursor = 0;
    b.valid = 0;
    b.fresh = false;
  }
  entry_ = nullptr;
  sourcePos_ = 0;
  return 0;
}

int64_t QvResourceStream::GetPosition() const {
  if (entry_ == nullptr) return -1;
  return blocks_[current_].pos;
}

// pos is the entry position at cursor, so the block begins at pos - cursor: pos 5000, cursor 100
// and valid 4096 cover 4900 to 8995.
bool QvResourceStream::Covers(const Block& b, int64_t t) const {
  if (b.pos < 0 || b.data == nullptr) return false;
  const int64_t start = static_cast<int64_t>(b.pos) - b.cursor;
  return t >= start && t < start + b.valid;
}

// The source cannot start midway, so each refill reads from stored byte 0, overwriting b until it
// holds t. With 65536-byte blocks and a source that delivers as many bytes as it takes, t = 200000
// needs four reads and ends with start 196608 and cursor 3392.
int32_t QvResourceStream::Refill(Block& b, int64_t t) {
  ++refills_;
  for (int32_t i = 0; i < blockCount_; ++i) blocks_[i].fresh = false;
  // Until the block holds t again it covers nothing.
  b.pos = -1;
  b.cursor = 0;
  b.valid = 0;
  int32_t r = entry_->source->Restart();
  if (r < 0) return r;
  sourcePos_ = 0;
  int64_t start = 0;
  while (sourcePos_ < storedLength_) {
    const uint32_t n = std::min(blockSize_, storedLength_ - sourcePos_);
    int32_t produced = 0;
    r = entry_->source->ReadBlock(sourcePos_, n, b.data, &produced);
    if (r < 0) return r;
    sourcePos_ += n;
    b.valid = std::clamp(produced, 0, b.capacity);
    if (t >= start && t < start + b.valid) {
      b.pos = static_cast<int32_t>(t);
      b.cursor = static_cast<int32_t>(t - start);
      b.fresh = true;
      current_ = b.index;
      return 0;
    }
    start += b.valid;
  }
  // The source ran out before the entry's length: its data is short.
  b.valid = 0;
  return kOutOfRange;
}

// Replaces b's contents with the bytes that follow them. pos stays, since Read has already
// advanced it to the new block's first byte. When no stored bytes are left, b is unchanged.
int32_t QvResourceStream::Continue(Block& b) {
  const uint32_t n = std::min(blockSize_, storedLength_ - sourcePos_);
  if (n == 0) return kOutOfRange;
  int32_t produced = 0;
  const int32_t r = entry_->source->ReadBlock(sourcePos_, n, b.data, &produced);
  if (r < 0) {
    b.pos = -1;
    b.valid = 0;
    b.cursor = 0;
    return r;
  }
  sourcePos_ += n;
  b.valid = std::clamp(produced, 0, b.capacity);
  b.cursor = 0;
  return 0;
}

int32_t QvResourceStream::Seek(int64_t offset, int32_t whence) {
  if (entry_ == nullptr) return kOutOfRange;
  if (whence == TORSACORE_SEEK_CUR) {
    const Block& c = blocks_[current_];
    if (c.pos < 0) return kOutOfRange;
    offset += c.pos;
  }
  if (offset >= length_) return kOutOfRange;
  if (offset < 0) offset = 0;
  // The current block first: the common case of a short skip forward.
  for (int32_t k = 0; k < blockCount_; ++k) {
    Block& b = blocks_[(current_ + k) % blockCount_];
    if (Covers(b, offset)) {
      b.cursor += static_cast<int32_t>(offset - b.pos);
      b.pos = static_cast<int32_t>(offset);
      current_ = b.index;
      return 0;
    }
  }
  // Blocks are replaced in rotation, however recently used: Open's first seek fills block 1, and
  // with two blocks the next miss takes block 0.
  lastVictim_ = (lastVictim_ + 1) % blockCount_;
  return Refill(blocks_[lastVictim_], offset);
}

int64_t QvResourceStream::Read(void* buffer, uint64_t n) {
  if (entry_ == nullptr) return kOutOfRange;
  if (n == 0) return 0;
  Block* b = &blocks_[current_];
  if (b->pos < 0) return kOutOfRange;
  // Only the fresh block may go on from the source; any other block that a
  // read would run off is decoded afresh so the source continues after it.
  if (!b->fresh && static_cast<uint64_t>(b->cursor) + n >= static_cast<uint64_t>(b->valid)) {
    // Reaching the end exactly counts too, because the loop below calls Continue as soon as cursor
    // meets valid: cursor 4000, n 96 and valid 4096 refill.
    const int32_t r = Refill(*b, b->pos);
    if (r < 0) return r;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint64_t copied = 0;
  while (copied < n) {
    if (b->pos >= length_) return static_cast<int64_t>(copied);
    // Capping at length_ keeps stored bytes beyond the logical length from the engine.
    const uint64_t want = std::min<uint64_t>(n - copied, static_cast<uint64_t>(length_ - b->pos));
    const uint64_t here = std::min<uint64_t>(want, static_cast<uint64_t>(b->valid - b->cursor));
    std::memcpy(out + copied, b->data + b->cursor, here);
    copied += here;
    b->cursor += static_cast<int32_t>(here);
    b->pos += static_cast<int32_t>(here);
    if (b->pos >= length_) return static_cast<int64_t>(copied);
    if (b->cursor >= b->valid) {
      const int32_t r = Continue(*b);
      // A source that ends early gives a short count; other failures return their code even if
      // some bytes were copied.
      if (r == kOutOfRange) return static_cast<int64_t>(copied);
      if (r < 0) return r;
    }
  }
  return static_cast<int64_t>(n);
}
