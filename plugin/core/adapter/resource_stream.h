// QvResourceStream: the engine stream over one resource entry. The entry only
// offers a sequential block source, so the stream keeps a few decoded blocks
// and serves random access from them; a position no block covers is reached
// by decoding the entry again from its start (a refill). Reads that run on
// continue from the source without starting over.
//
// Cache by kind: the model database 32 blocks of 16 KiB, the named-entry
// index 2 of 4 KiB, the image pack (and any other kind) 32 of 64 KiB.
//
// A stream has no lock: the one engine instance it belongs to uses it from
// one thread at a time.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "plugin/core/adapter/resource_entry.h"

class QvResourceStream {
 public:
  static constexpr uint32_t kMaxBlocks = 32;
  static constexpr uint32_t kBlockSlack = 32;  // bytes a decoder may write past a block
  static constexpr uint32_t kMarker = 0xAAAA5555u;

  QvResourceStream();
  ~QvResourceStream();
  QvResourceStream(const QvResourceStream&) = delete;
  QvResourceStream& operator=(const QvResourceStream&) = delete;

  // Binds the stream to entry (which must outlive it until Close) and
  // positions it at 0. -> 0; -2 when a block cannot be allocated (the blocks
  // allocated so far stay until Close); -1 for an empty entry; a source code
  // as it is.
  int32_t Open(const QvResourceEntry* entry);
  // Wipes and frees the blocks. -> 0
  int32_t Close();
  bool IsOpen() const { return entry_ != nullptr; }

  // What the engine is handed.
  TorsaCore_Stream* GetStream() { return &face_.stream; }

  // The four stream operations, also reachable through GetStream()->ops.
  // -> bytes read (fewer at the entry's end, 0 there) or a negative code
  int64_t Read(void* buffer, uint64_t n);
  // whence 1 is relative to the current position, anything else absolute.
  // -> 0; -1 at or past the entry's length, or relative to an empty block
  int32_t Seek(int64_t offset, int32_t whence);

  // For tests and benchmarks.
  uint32_t GetBlockSize() const { return blockSize_; }
  int32_t GetBlockCount() const { return blockCount_; }
  int32_t GetCurrentBlock() const { return current_; }
  // -1 while the current block is empty.
  int64_t GetPosition() const;
  uint32_t GetRefillCount() const { return refills_; }

 private:
  struct Block {
    int32_t index = 0;
    bool fresh = false;
    int32_t pos = -1;     // stream position of the block's cursor; -1 while empty
    int32_t cursor = 0;   // offset of pos within data
    uint8_t* data = nullptr;
    int32_t capacity = 0;
    int32_t valid = 0;    // decoded bytes held
  };
  // The record the engine holds: the operations first, as the engine expects
  // of every stream, then the way back to this object.
  struct Face {
    TorsaCore_Stream stream;
    QvResourceStream* self;
  };

  static QvResourceStream* Of(TorsaCore_Stream* stream);
  static int64_t OpRead(TorsaCore_Stream* stream, void* buffer, uint64_t n);
  static int64_t OpWrite(TorsaCore_Stream* stream, const void* data, uint64_t n);
  static TorsaCore_Result OpSeek(TorsaCore_Stream* stream, int64_t offset, int32_t whence);
  static TorsaCore_Result OpFlush(TorsaCore_Stream* stream, int32_t flag);
  static const TorsaCore_Stream_Ops kOps;

  bool Covers(const Block& b, int64_t t) const;
  // Decodes the entry from its start into b until b holds t.
  int32_t Refill(Block& b, int64_t t);
  // Replaces the data of the fresh block with the source's next chunk.
  int32_t Continue(Block& b);

  Face face_;
  uint32_t marker_ = 0;
  const QvResourceEntry* entry_ = nullptr;
  int32_t kind_ = 0;
  uint32_t blockSize_ = 0;
  int32_t blockCount_ = 0;
  uint32_t storedLength_ = 0;
  uint32_t sourcePos_ = 0;
  int32_t length_ = 0;
  int32_t current_ = 0;
  int32_t lastVictim_ = 0;
  uint32_t refills_ = 0;
  Block blocks_[kMaxBlocks];
};
