#include <cstdarg>
#include <cstdio>
#include <vector>

#include "app/web/rw_web.h"
#include "foundation/qv_debug.h"

namespace {

// The longest debug line; longer ones are cut.
constexpr size_t kLogLineBytes = 32768;

struct ServiceNumberRange {
  int32_t first;
  int32_t last;
  int32_t firstCode;
};

// Runs of service numbers that map onto runs of client codes.
constexpr ServiceNumberRange kServiceNumbers[] = {
    {66, 72, -2104},  {73, 74, -2101},  {75, 78, -2111},       {330, 331, -2119},
    {7718, 7718, -2122}, {9995, 9995, -2121}, {9996, 9996, -2103}, {15876, 15879, -2115},
};

}  // namespace

void RwWeb::SetError(const QvString& method, int32_t code, const QvString& text) {
  lastErrorCode_ = code;
  lastErrorText_ = text;
  if (code != 0 && !method.IsEmpty()) LogLastError(method);
}

void RwWeb::LogLastError(const QvString& method) {
  Log(1, "RwWeb ERROR: calling method %s: %d - %s\n", method.CStr(), lastErrorCode_, lastErrorText_.CStr());
}

void RwWeb::Log(int32_t level, const char* format, ...) {
  if (verbosity_ < level) return;
  // On the heap, only while logging: a thread-local buffer of this size is
  // static TLS in a module, which hosts cannot load.
  std::vector<char> line(kLogLineBytes);
  va_list args;
  va_start(args, format);
  std::vsnprintf(line.data(), line.size(), format, args);
  va_end(args);
  QvDebugPrint("%s", line.data());
}

const char* RwWeb::GetErrorText(int32_t code) {
  switch (code) {
    case kRwWebOk:
      return "";
    case kRwWebUnableToContact:
      return "Unable to contact server.";
    case kRwWebNoAppName:
      return "No app name specified.";
    case kRwWebNoAppVersion:
      return "No app version specified.";
    case kRwWebMalformedJson:
      return "Malformed JSON data.";
    case kRwWebHttpError:
      return "HTTP Error.";
    case kRwWebOperationFailed:
      return "Operation failed.";
    case kRwWebNoData:
      return "No data received.";
    case kRwWebFormatNotSupported:
      return "Data format not supported.";
    default:
      return "Unknown web error.";
  }
}

int32_t RwWeb::MapServerError(int32_t serviceNumber) {
  for (const ServiceNumberRange& range : kServiceNumbers) {
    if (serviceNumber >= range.first && serviceNumber <= range.last) {
      return range.firstCode - (serviceNumber - range.first);
    }
  }
  return kRwWebUnknownServerError;
}
