/*
 * Copies a file in one of three ways, prints a file's length and CRC-32, or lists a folder, with
 * exit status 1 for a failed operation and 2 for bad usage. Pump() works on the common file
 * interface, so one loop serves disk to disk, disk to memory and memory to disk.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/qv_buffer.h"
#include "foundation/qv_crc32.h"
#include "foundation/qv_file.h"
#include "foundation/qv_file_system.h"
#include "foundation/qv_memory_file.h"
#include "probe.h"

namespace {

// Odd transfer sizes, so that no block lines up with another.
constexpr uint64_t kReadChunk = 7919;
constexpr uint64_t kWriteChunk = 4099;

// Moves every byte from one open file to another in chunks.
bool Pump(IQvFile& from, IQvFile& to, uint64_t chunk) {
  std::vector<unsigned char> block(chunk);
  for (;;) {
    const uint64_t got = from.Read(block.data(), chunk);
    // Checked before the count, because 0 bytes alone would not tell a failed read from the end of
    // the file.
    if (from.GetLastError() != kQvFileSuccess) return false;
    if (got == 0) return true;
    // Passes on got, not chunk, since the last block is usually shorter; a partial write counts as
    // failure.
    if (to.Write(block.data(), got) != got) return false;
  }
}

int Copy(const char* mode, const char* source, const char* target) {
  QvFile in{QvString(source)};
  QvFile out{QvString(target)};
  if (std::strcmp(mode, "whole") == 0) {
    QvBuffer bytes;
    // This mode hands over files that were not opened here; the chunked modes below need both open
    // first.
    if (in.ReadAll(bytes) != kQvFileSuccess) return 1;
    return out.WriteAll(bytes) == kQvFileSuccess ? 0 : 1;
  }
  if (in.Open(true, kQvFileOpenExisting, false) != kQvFileSuccess) return 1;
  if (out.Open(false, kQvFileOpenOrCreate, true) != kQvFileSuccess) return 1;
  if (std::strcmp(mode, "stream") == 0) return Pump(in, out, kReadChunk) ? 0 : 1;
  if (std::strcmp(mode, "memory") == 0) {
    // Through a memory file: written in one chunk size, read back in another.
    QvMemoryFile memory;
    if (!Pump(in, memory, kWriteChunk)) return 1;
    // Writing left the position at the end. Without the rewind the second pump would read nothing
    // and the target would stay empty.
    memory.Seek(0, kQvSeekFromStart);
    return Pump(memory, out, kReadChunk) ? 0 : 1;
  }
  std::fprintf(stderr, "file-copy: unknown mode %s\n", mode);
  return 2;
}

// Callback for probe_list(); it needs no context, so the last parameter is ignored.
bool PrintEntry(const QvString& folder, const QvString& name, bool isFolder, void*) {
  std::printf("%c %s/%s\n", isFolder ? 'd' : 'f', folder.CStr(), name.CStr());
  return true;
}

}  // namespace

int probe_file_copy(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: file-copy whole|stream|memory SOURCE TARGET\n");
    return 2;
  }
  const int status = Copy(argv[1], argv[2], argv[3]);
  // Status 2 is left out because Copy() has already printed its own message for an unknown mode.
  if (status == 1) std::fprintf(stderr, "file-copy: %s %s to %s failed\n", argv[1], argv[2], argv[3]);
  return status;
}

int probe_file_crc32(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: file-crc32 FILE\n");
    return 2;
  }
  QvFile file{QvString(argv[1])};
  QvBuffer bytes;
  const eQvFileError result = file.ReadAll(bytes);
  if (result != kQvFileSuccess) {
    std::fprintf(stderr, "file-crc32: %s: error %d\n", argv[1], result);
    return 1;
  }
  // The cast makes the length match %llu on platforms where a 64-bit integer is an unsigned long.
  std::printf("%llu %08x\n", static_cast<unsigned long long>(bytes.GetLength()),
              QvCrc32(bytes.GetBlock(), bytes.GetLength()));
  return 0;
}

int probe_list(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: list FOLDER\n");
    return 2;
  }
  const eQvFileError result = QvFileSystem::EnumerateDirectory(QvString(argv[1]), true, PrintEntry, nullptr);
  if (result != kQvFileSuccess) {
    std::fprintf(stderr, "list: %s: error %d\n", argv[1], result);
    return 1;
  }
  return 0;
}
