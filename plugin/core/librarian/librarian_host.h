// IQvLibrarianHost: what the preset and impulse-response librarian needs of
// the editor's application object, of the plug-in editor and of its bridge
// to the processor. The application implements it and owns the librarian.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

// UI event codes the librarian posts.
constexpr int32_t kQvLibrarianEventStarted = 3;   // payload: the operation dictionary
constexpr int32_t kQvLibrarianEventFinished = 5;  // payload: the result dictionary

class IQvLibrarianHost {
 public:
  virtual ~IQvLibrarianHost() = default;

  // Queues {code, copy of payload} for the UI thread and wakes it. Called
  // from the UI thread and from the librarian's worker. -> false when the
  // application is not running and refuses it
  virtual bool PostUIEvent(int32_t code, const QvVariant& payload) = 0;

  // The library folders, set once when the application starts. The factory
  // folder is read on the librarian's worker thread.
  virtual QvString GetFactoryPresetFolder() = 0;
  virtual QvString GetUserPresetFolder() = 0;

  // Has the processor load the preset file at path. -> its code, or a bridge
  // failure
  virtual int32_t LoadPreset(const QvString& path) = 0;
  // The current preset's path, name and category; strings the processor
  // does not know stay empty. -> 0 or a bridge failure
  virtual int32_t GetPresetInfo(QvString& path, QvString& name, int32_t& category) = 0;
  // Has the processor save its current preset at path under name and
  // category. -> its code, or a bridge failure
  virtual int32_t SavePreset(const QvString& path, const QvString& name, int32_t category) = 0;
};
