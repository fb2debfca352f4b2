/*
 * Saves a component's state to a file and hands it back on a later run. Saving nests the blocks in
 * memory, state into COMP and COMP into PROC, and touches the disk after the image is complete.
 * Restoring reads the whole file, finds PROC, searches on from there for COMP, and checks both
 * sizes against the file's length before the component sees a byte. What it refuses goes through
 * one helper that words the warning, moves the file aside where asked, and supplies the -1.
 */
#include "standalone/hosting/session_file.h"

#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"
#include "foundation/qv_file_system.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/session_blocks.h"

using namespace Steinberg;

namespace {

// Far beyond any component state; a size above it is damage, not state.
constexpr uint32_t kMaxComponentState = 16u << 20;

// Gives an empty string for a bare name and also for a file directly under the root ("/a.session"
// has its slash at 0), and the save then skips making a folder.
std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// keepAside is false where there is no regular file to keep: the path could not be examined, or it
// names a folder or some other special object.
int32_t Refuse(const KtrSessionWarning& warning, const std::string& path, const std::string& reason,
               bool keepAside) {
  std::string message = path + ": " + reason + "; the plug-in starts from its default state";
  if (keepAside) {
    // rename(2) replaces an older refused file, so the save at exit cannot
    // destroy this one.
    const std::string aside = path + ".rejected";
    if (::rename(path.c_str(), aside.c_str()) == 0) {
      message += ", and the file is kept as " + aside;
    } else {
      message += std::string(" (the file could not be moved aside: ") + std::strerror(errno) + ")";
    }
  }
  if (warning) warning(message);
  return -1;
}

}  // namespace

int32_t KtrSaveSession(Vst::IComponent* component, const std::string& path) {
  auto state = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
  auto proc = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
  auto image = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
  // When no state can be had, proc stays empty and the image is just the PROC header with size 0,
  // which a restore takes as nothing to restore.
  if (component != nullptr && component->getState(state.get()) == kResultOk) {
    const int32_t r = KtrWriteStateBlock(kKtrTagComp, state.get(), proc.get());
    if (r != 0) return r;
  }
  const int32_t r = KtrWriteStateBlock(kKtrTagProc, proc.get(), image.get());
  if (r != 0) return r;

  // Something other than a file in the session's place is left alone: a
  // FIFO written in place would hold the exit up.
  struct stat info {};
  // A path that does not exist fails stat and passes this check, so a first save goes ahead.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return kQvFileAccessDenied;
  const std::string folder = Folder(path);
  if (!folder.empty() && !QvFileSystem::DirectoryExists(folder.c_str())) {
    const eQvFileError made = QvFileSystem::CreateDirectoryTree(folder.c_str());
    if (made != kQvFileSuccess) return made;
  }
  QvBuffer buffer;
  const std::vector<uint8>& bytes = image->bytes();
  if (!buffer.Append(bytes.data(), bytes.size())) return kQvFileNoMemory;
  QvFile file(path.c_str());
  return file.WriteAll(buffer);
}

int32_t KtrRestoreSession(Vst::IComponent* component, const std::string& path, const KtrSessionWarning& warning) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // No file yet is the normal first run, so it gets its own code and no warning.
    if (errno == ENOENT) return -4;
    return Refuse(warning, path, std::string("cannot be read (") + std::strerror(errno) + ")", false);
  }
  if (S_ISDIR(info.st_mode)) return Refuse(warning, path, "is a folder, not a session file", false);
  if (!S_ISREG(info.st_mode)) return Refuse(warning, path, "is not a regular file", false);

  QvBuffer buffer;
  QvFile file(path.c_str());
  const eQvFileError read = file.ReadAll(buffer);
  if (read != kQvFileSuccess) {
    return Refuse(warning, path, "cannot be read (file error " + std::to_string(static_cast<int>(read)) + ")", true);
  }
  const uint64_t length = buffer.GetLength();
  // For an empty file both ends of the range are null, which makes an empty vector; the PROC
  // search then finds nothing and the restore ends with 0.
  const uint8_t* data = length > 0 ? buffer.GetData() : nullptr;
  auto stream = InterfacePtr<Hosting::MemoryStream>::adopt(
      new Hosting::MemoryStream(std::vector<uint8>(data, data + length)));

  uint32_t procSize = 0;
  if (KtrFindStateBlock(kKtrTagProc, stream.get(), &procSize) != 0 || procSize == 0) return 0;
  int64 procAt = 0;
  stream->tell(&procAt);
  // The sum is taken in 64 bits, so a size near 4 GiB cannot wrap round and pass. In a 100-byte
  // file with PROC at 0, procAt is 8: a size of 92 fits, 93 is refused.
  if (static_cast<uint64_t>(procAt) + procSize > length) {
    return Refuse(warning, path, "is cut short: its PROC block reaches beyond the end of the file", true);
  }
  uint32_t compSize = 0;
  // The stream stands just after PROC's size field, so in a file saved here COMP is found at once,
  // at offset 8, and its state begins at 16.
  if (KtrFindStateBlock(kKtrTagComp, stream.get(), &compSize) != 0) {
    return Refuse(warning, path, "holds no COMP block in its PROC block", true);
  }
  if (compSize == 0) return 0;
  int64 compAt = 0;
  stream->tell(&compAt);
  // Tested before the reach check below, so an absurd size is reported as such and not as a file
  // cut short.
  if (compSize > kMaxComponentState) {
    return Refuse(warning, path, "names a component state of " + std::to_string(compSize) + " bytes, above 16 MiB",
                         true);
  }
  if (static_cast<uint64_t>(compAt) + compSize > length) {
    return Refuse(warning, path, "is cut short: its COMP block reaches beyond the end of the file", true);
  }
  // Comes after the checks, so a damaged file is refused and moved aside even when there is no
  // component to receive it.
  if (component == nullptr) return 0;
  // The whole rest of the file goes to the plug-in, whatever the COMP size
  // says below it, as files saved so far expect.
  auto state = InterfacePtr<Hosting::MemoryStream>::adopt(
      new Hosting::MemoryStream(std::vector<uint8>(data + compAt, data + length)));
  if (component->setState(state.get()) != kResultOk) {
    return Refuse(warning, path, "holds a state the plug-in refused", true);
  }
  return 0;
}

// On failure path is left as it was. The folder is not created here; KtrSaveSession does that when
// it writes.
eQvFileError KtrSessionPath(const char* product, QvString& path) {
  QvString folder;
  const eQvFileError found = QvFileSystem::GetSpecialFolder(kQvFolderAppData, 0, folder);
  if (found != kQvFileSuccess) return found;
  const std::string name(product != nullptr ? product : "");
  path = QvString((std::string(folder.CStr()) + "/Vantrel/" + name + "/" + name + ".session").c_str());
  return kQvFileSuccess;
}
