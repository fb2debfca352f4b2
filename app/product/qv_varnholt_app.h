// QvVarnholtApp: the application object of the plug-in editor. On top of
// the framework's QvApp it keeps the product's preference-key rule (shared
// keys at the top of the one preferences file all variants share, every
// other key inside the variant's own object), the error, engine-error and
// tooltip tables, the fonts and pictures of the resource folder, the
// dialog registry, a copy of the processor's real-time status, and the
// status bar of the main panel. It reaches the processor only through the
// plug-in editor it was opened by.
//
// UI thread, except posting events.
#pragma once

#include <cstdint>

#include "app/framework/qv_zq_widget_factory.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_string.h"
#include "foundation/qv_string_table.h"
#include "plugin/vst3/shell/editor/editor_app.h"
#include "plugin/vst3/shell/status_records.h"

class K47StatusBar;
class QvVarnholtPluginEditor;
class QvViewController;
class QvZqDialogController;

class QvVarnholtApp : public QvEditorApp {
 public:
  // Where the views find the real-time status fields: each meter entry is
  // {u32 channel count; two f32 levels in dB; two clip bytes}.
  static constexpr uint32_t kStatusMidiActivity = 1;
  static constexpr uint32_t kStatusLastController = 2;
  static constexpr uint32_t kStatusInputMeter = 4;
  static constexpr uint32_t kStatusOutputMeter = 20;
  static constexpr uint8_t kNoController = 255;
  // The external notification that names a changed impulse-response folder.
  static constexpr int32_t kNotifyUserIRPath = 1;

  QvVarnholtApp();
  ~QvVarnholtApp() override;

  // ---- Overrides of QvApp ----

  // QvApp::Init, then key paths on, the product's string tables and the
  // resource folder's fonts and pictures. False when QvApp::Init fails.
  bool Init(const QvAppInitParams& params) override;
  // The registered dialogs, the widget factory and the root controller go;
  // then QvApp::Shutdown.
  void Shutdown() override;
  // Stores under the product-key rule, writes the file at once (only the
  // keys this object set), and tells the other instances when the key is
  // "UserIRPath".
  void SetPreference(const QvString& key, const QvVariant& value) override;
  // A product key's own value, else the bare key's (values stored before
  // the product prefix existed), else the default.
  void GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue) override;
  // The family's one file: product "Ironwake", no name of its own.
  void GetProductNames(QvString* company, QvString* product, QvString* name) override;

  // ---- What the views call ----

  // The preference "UserIRPath" as a string, "" when absent.
  QvString GetUserIRPath();
  // Takes a fresh real-time status from the processor into the copy. Posts
  // event 36 with the controller that arrived since the last read, and 39
  // when controller activity began. A read that fails (the bridge busy)
  // keeps the previous copy and posts nothing. Nothing without an editor.
  void RefreshRealTimeStatus();
  const QvRealTimeStatus& GetRealTimeStatus() const { return status_; }
  // The output meter entry's channel count of the copy.
  int32_t GetOutputChannelCount() const;

  // The registry takes an id only when it is free; the app owns what it
  // took and deletes a controller it refused. -> whether it was taken.
  bool RegisterDialogController(int32_t id, QvZqDialogController* controller);
  // The registered controller, or null.
  QvZqDialogController* GetDialogController(int32_t id) const;

  // "appErrorStrings_<language>.json", "torsaCoreErrorStrings_..." and
  // "appTooltipStrings_..." of the resource folder; empty when missing.
  const QvStringTable& GetErrorStrings() const { return errorStrings_; }
  const QvStringTable& GetEngineErrorStrings() const { return engineErrorStrings_; }
  const QvStringTable& GetTooltipStrings() const { return tooltipStrings_; }

  // The main panel's status bar (part of the widget tree, not owned), or
  // null.
  K47StatusBar* GetStatusBar() const { return statusBar_; }
  void SetStatusBar(K47StatusBar* bar) { statusBar_ = bar; }

  // The editor of the init parameters, or null.
  QvVarnholtPluginEditor* GetPluginEditor() const { return editor_; }

  // The module's packed version and the plug-in's version facts, which the
  // editor sets after Init.
  void GetVersionInfo(int32_t* packedVersion, int32_t* pluginVersion, QvString* pluginVersionText) const;
  void SetPluginVersion(int32_t number, const QvString& text);

  // The factory panels are loaded with; the app owns it from here on.
  void AdoptWidgetFactory(QvZqWidgetFactory* factory);
  // Makes controller (owned from here on) the root view controller: the
  // previous one disappears and leaves the root, the new one's widget
  // joins the root, which takes its bounds, and appears.
  void SetRootController(QvViewController* controller);

  // One entry of the resource folder's listing: picture bundles (".imb"),
  // pictures (".png", "%N" at the end of the base name for its scale) and
  // fonts (".ttf", ".otf") are added; everything else is ignored. -> true:
  // the listing goes on.
  static bool LoadResourceFile(const QvString& folder, const QvString& name, bool isFolder, void* user);

 private:
  void LoadProductStrings();
  void DeleteDialogControllers();

  int32_t pluginVersion_ = 0;
  QvString pluginVersionText_;
  QvDictionary<int32_t, QvZqDialogController*> dialogs_;
  QvVarnholtPluginEditor* editor_ = nullptr;
  QvRealTimeStatus status_{};
  K47StatusBar* statusBar_ = nullptr;
  QvStringTable errorStrings_;
  QvStringTable engineErrorStrings_;
  QvStringTable tooltipStrings_;
  QvZqWidgetFactory* ownedFactory_ = nullptr;
};

// The scale of a loose picture from its base name: the decimal number after
// the last '%' when '%' is not the first character, the rest is all digits
// and the number is not 0; else 1.
int32_t QvPictureScaleFromName(const QvString& baseName);
