/*
 * Keeps one process-wide linked list of read-only mappings, found by path, each with a count of
 * the objects holding it. Acquire joins a listed record or maps the file and lists it with a count
 * of one; Release counts down and, at zero, unlinks, unmaps and deletes the record. One mutex
 * guards the list and the counts. A record's data and size are set before it is listed and do not
 * change afterwards, so the getters read them without the lock.
 */
#include "plugin/core/adapter/shared_file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>

struct QvSharedFileMap::Record {
  std::string path;
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  uint32_t references = 0;
  Record* next = nullptr;
};

namespace {

std::mutex g_lock;
QvSharedFileMap::Record* g_records = nullptr;

}  // namespace

int32_t QvSharedFileMap::Acquire(const QvString& path) {
  // Must come before the lock: Release takes the same non-recursive mutex. It also leaves record_
  // null for the failure returns below.
  Release();
  std::lock_guard<std::mutex> hold(g_lock);
  for (Record* r = g_records; r != nullptr; r = r->next) {
    // Paths are compared as text, so two spellings of one file get two mappings.
    if (r->path == path.CStr()) {
      ++r->references;
      record_ = r;
      return 0;
    }
  }
  const int fd = ::open(path.CStr(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kUnavailable;
  struct stat info;
  // The engine takes the package's size as a signed 32-bit count.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 || info.st_size > INT32_MAX) {
    ::close(fd);
    return kUnavailable;
  }
  // The mapping stays valid once the descriptor is closed, so no descriptor is kept per record.
  void* mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return kUnavailable;
  Record* r = new Record;
  r->path = path.CStr();
  r->data = static_cast<const uint8_t*>(mapped);
  r->size = static_cast<uint64_t>(info.st_size);
  r->references = 1;
  r->next = g_records;
  g_records = r;
  record_ = r;
  return 0;
}

void QvSharedFileMap::Release() {
  if (record_ == nullptr) return;
  std::lock_guard<std::mutex> hold(g_lock);
  if (--record_->references == 0) {
    // Walks the links instead of the records, so the list head and a later next pointer are
    // patched the same way.
    for (Record** at = &g_records; *at != nullptr; at = &(*at)->next) {
      if (*at == record_) {
        *at = record_->next;
        break;
      }
    }
    ::munmap(const_cast<uint8_t*>(record_->data), static_cast<size_t>(record_->size));
    delete record_;
  }
  record_ = nullptr;
}

const uint8_t* QvSharedFileMap::GetData() const { return record_ != nullptr ? record_->data : nullptr; }

uint64_t QvSharedFileMap::GetSize() const { return record_ != nullptr ? record_->size : 0; }

uint32_t QvSharedFileMap::MappedCount() {
  std::lock_guard<std::mutex> hold(g_lock);
  uint32_t n = 0;
  for (Record* r = g_records; r != nullptr; r = r->next) ++n;
  return n;
}
