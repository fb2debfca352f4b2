// File error codes, shared by every file, memory file and file-system
// operation of the foundation. 0 is success; failures are negative. The
// values -407, -411, -412, -416, -420 and -424 are not used.
#pragma once

#include <cstdint>

enum eQvFileError : int32_t {
  kQvFileSuccess = 0,
  kQvFileNotFound = -400,            // file, folder or path not found
  kQvFileAccessDenied = -401,        // access denied, in use, locked, write-protected or no medium
  kQvFileExists = -402,              // already exists
  kQvFileDiskFull = -403,            // no space left
  kQvFileNoMemory = -404,            // out of memory, or a buffer that cannot take the data
  kQvFileReadError = -405,           // read fault
  kQvFileWriteError = -406,          // write fault
  kQvFileOpenFailed = -408,          // open failed
  kQvFileTooManyOpen = -409,         // too many open files
  kQvFileSeekError = -410,           // seek error, also a negative position
  kQvFileInvalidHandle = -413,       // invalid handle; also any operation on a closed file
  kQvFileNotSameDevice = -414,       // not the same device
  kQvFileNotReady = -415,            // device not ready
  kQvFileBadPath = -417,             // invalid name or path; also an empty path
  kQvFileCorrupt = -418,             // corrupt medium, volume or file
  kQvFileDirNotEmpty = -419,         // folder not empty
  kQvFileUnknown = -421,             // any other failure
  kQvFileBadArgument = -422,         // an unrecognised special-folder kind
  kQvFileEnumerationStopped = -423,  // a folder listing was stopped by its callback
  kQvFileBadFormat = -425,           // the content is not in the expected format
};
