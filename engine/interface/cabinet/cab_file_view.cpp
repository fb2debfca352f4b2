// The view from the process's own map list: the line whose range holds the
// bytes names the file, its device and inode and the offset mapped. The file
// opened by that name must still be the same inode, and the view must begin
// with the same bytes the host handed over, or no view is made.
#include "engine/interface/cabinet/cab_file_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

struct MapLine {
  uint64_t start, end, offset, inode;
  unsigned major, minor;
  char path[4096];
};

// The mapping that holds [from, to), read from /proc/self/maps.
bool findMapping(uintptr_t from, uintptr_t to, MapLine* found) {
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return false;
  char line[4352];
  bool ok = false;
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    MapLine m;
    char perms[8];
    int used = 0;
    if (std::sscanf(line, "%" SCNx64 "-%" SCNx64 " %7s %" SCNx64 " %x:%x %" SCNu64 " %n", &m.start, &m.end, perms,
                    &m.offset, &m.major, &m.minor, &m.inode, &used) < 7)
      continue;
    if (from < m.start || to > m.end) continue;
    const char* path = line + used;
    const size_t length = std::strcspn(path, "\n");
    if (m.inode == 0 || path[0] != '/' || length >= sizeof m.path) break;
    std::memcpy(m.path, path, length);
    m.path[length] = '\0';
    *found = m;
    ok = true;
    break;
  }
  std::fclose(maps);
  return ok;
}

}  // namespace

bool cabview_open(const uint8_t* data, uint64_t size, CabFileView* view, const uint8_t** mirror) {
  view->base = nullptr;
  view->length = 0;
  if (data == nullptr || size == 0) return false;
  const uintptr_t from = reinterpret_cast<uintptr_t>(data);
  MapLine m;
  if (!findMapping(from, from + size, &m)) return false;
  const int fd = open(m.path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_ino) == m.inode &&
                    major(st.st_dev) == m.major && minor(st.st_dev) == m.minor &&
                    static_cast<uint64_t>(st.st_size) >= m.offset + (from + size - m.start);
  void* p = MAP_FAILED;
  if (same) p = mmap(nullptr, m.end - m.start, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(m.offset));
  close(fd);
  if (p == MAP_FAILED) return false;
  const uint8_t* copy = static_cast<const uint8_t*>(p) + (from - m.start);
  // The head of the package must read the same through both mappings.
  const uint64_t head = size < 4096 ? size : 4096;
  if (std::memcmp(copy, data, head) != 0) {
    munmap(p, m.end - m.start);
    return false;
  }
  view->base = static_cast<const uint8_t*>(p);
  view->length = m.end - m.start;
  *mirror = copy;
  return true;
}

void cabview_close(CabFileView* view) {
  if (view->base != nullptr) munmap(const_cast<uint8_t*>(view->base), view->length);
  view->base = nullptr;
  view->length = 0;
}
