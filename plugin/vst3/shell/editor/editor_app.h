// The application object an editor window runs, as the editor sees it: the
// framework's QvApp plus what the editor hands it after a successful Init,
// the engine's version answer. The product's application derives from it;
// QvMakeEditorApp makes the one this build has: the maker the product's
// user interface installed when the module was loaded, else a stand-in
// panel (builds without the product's user interface, the editor's tests).
#pragma once

#include <cstdint>
#include <memory>

#include "app/framework/qv_app.h"
#include "foundation/qv_string.h"

class QvEditorApp : public QvApp {
 public:
  void SetEngineVersion(int32_t result, const QvString& build) {
    engineVersionResult_ = result;
    engineBuild_ = build;
  }
  int32_t GetEngineVersionResult() const { return engineVersionResult_; }
  const QvString& GetEngineBuild() const { return engineBuild_; }

 private:
  int32_t engineVersionResult_ = 0;
  QvString engineBuild_;
};

// A new application object for one editor window, not yet initialised.
std::unique_ptr<QvEditorApp> QvMakeEditorApp();

typedef std::unique_ptr<QvEditorApp> (*QvEditorAppMaker)();
// Null: the stand-in again. Set while the module loads, before any editor.
void QvSetEditorAppMaker(QvEditorAppMaker maker);
