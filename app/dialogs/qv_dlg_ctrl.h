// IQvDlgCtrl: what product code does with one control of a native dialog,
// whatever its kind: enable and show it, an integer value, a UTF-8 text and
// numbered commands for what only some kinds have. Ids no control has give
// the shared QvNullCtrl, so callers never test for null.
#pragma once

#include <cstddef>
#include <cstdint>

struct QvDlgControl;

// Result and error codes of the native dialog layer and its adapters.
enum QvDlgCode : int32_t {
  kQvDlgOk = 1,
  kQvDlgCancel = 2,
  kQvDlgErrControl = -1189,
  kQvDlgErrNoWindow = -1190,
  kQvDlgErrSet = -1191,
  kQvDlgErrGet = -1192,
  kQvDlgErrUnsupported = -1193,
  kQvDlgErrPageIndex = -1194,
  kQvDlgErrOpen = -1195,
  kQvDlgErrNoImpl = -1196,
  kQvDlgErrThreadOrWindow = -1197,
  kQvDlgErrMemory = -1198,
  kQvDlgErrAborted = -1199,
  kQvDlgErrTitle = -1200,
};

class IQvDlgCtrl {
 public:
  virtual ~IQvDlgCtrl() = default;
  virtual int32_t GetId() = 0;
  virtual QvDlgControl* GetWindow() = 0;
  virtual void Enable(bool enabled) = 0;
  virtual bool IsEnabled() = 0;
  virtual void Show(bool visible) = 0;
  virtual bool IsVisible() = 0;
  virtual int32_t SetValue(int32_t value) = 0;
  virtual int32_t GetValue() = 0;
  virtual int32_t KeepValue(bool restore) = 0;
  virtual int32_t SetText(const char* utf8) = 0;
  virtual int32_t GetText(char* buffer, size_t* size) = 0;
  virtual int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) = 0;
  virtual int32_t GetLastError() = 0;
};

// The control that is not there: every operation does nothing.
class QvNullCtrl : public IQvDlgCtrl {
 public:
  static QvNullCtrl* Get();
  int32_t GetId() override { return -1; }
  QvDlgControl* GetWindow() override { return nullptr; }
  void Enable(bool) override {}
  bool IsEnabled() override { return false; }
  void Show(bool) override {}
  bool IsVisible() override { return false; }
  int32_t SetValue(int32_t) override { return kQvDlgErrUnsupported; }
  int32_t GetValue() override { return 0; }
  int32_t KeepValue(bool) override { return 0; }
  int32_t SetText(const char*) override { return kQvDlgErrUnsupported; }
  int32_t GetText(char*, size_t* size) override {
    if (size) *size = 0;
    return kQvDlgErrUnsupported;
  }
  int32_t Command(int32_t, intptr_t, intptr_t, intptr_t, void*, void*) override { return -1; }
  int32_t GetLastError() override { return 0; }
};
