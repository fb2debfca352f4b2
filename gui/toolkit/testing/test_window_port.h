// A window port without a window: it owns its root as a real port does,
// records every call the core makes of it, runs a clock the test sets, and
// draws into a context the test hands it (none by default).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_window_port.h"

class ZqTestWindowPort : public ZqWindowPort {
 public:
  // A root of width x height, shown.
  ZqTestWindowPort(int32_t width, int32_t height);
  ~ZqTestWindowPort() override;

  ZqNativeWindow GetNativeWindow() const override { return nullptr; }
  ZqNativeWindow GetNativeView() const override { return nullptr; }
  ZqRootWidget* GetRootWidget() const override { return root_.get(); }
  void SetClientSize(int32_t width, int32_t height) override;
  ZqPoint GetClientSize() const override { return clientSize; }
  ZqDrawContext* GetDrawContext() override;
  void ReleaseDrawContext() override;
  void InvalidateRect(const ZqRect* rect) override;
  void StartDrag(ZqDragData*, uint8_t, ZqImage*, int32_t, ZqPoint) override { ++dragsStarted; }
  void CancelDrag() override { ++dragsCancelled; }
  int32_t EnableDrop(bool, bool) override { return 0; }
  // Queued; DeliverPosted hands them on as the UI thread would.
  bool PostToHandler(uint32_t code, uintptr_t parameter) override;
  void SetMsgHandler(IMsgHandler* handler, void* context) override;
  void SetMsgCallback(ZqMsgCallback callback, void* userData) override;
  ZqImage* CaptureRect(const ZqRect&) override { return nullptr; }
  bool BeginTextEdit(ZqTextEditTarget*) override;
  void EndTextEdit() override;
  bool IsTextEditActive() const override { return textEditActive; }
  void SetCursor(ZqCursorId cursor) override { cursors.push_back(cursor); }
  void SetKeyboardInput(bool raw) override { rawKeys = raw; }
  ZqBackingLayer* CreateBackingLayer(int32_t, ZqWidget*, const ZqRect*) override { return nullptr; }
  uint32_t GetMilliseconds() const override { return now; }

  ZqRootWidget& Root() const { return *root_; }
  // The callback, then the handler, for every posted message in order.
  void DeliverPosted();

  // What the core did and what the test sets.
  uint32_t now = 0;
  ZqDrawContext* drawContext = nullptr;
  ZqPoint clientSize;
  std::vector<ZqPoint> clientSizes;  // every SetClientSize
  std::vector<ZqCursorId> cursors;
  std::vector<ZqRect> invalidated;   // null recorded as the client rectangle
  int32_t contextsTaken = 0;
  int32_t contextsReleased = 0;
  int32_t textEditsEnded = 0;
  bool textEditActive = false;
  bool rawKeys = false;
  int32_t dragsStarted = 0;
  int32_t dragsCancelled = 0;

 private:
  struct Posted {
    uint32_t code;
    uintptr_t parameter;
  };
  std::vector<Posted> posted_;
  IMsgHandler* handler_ = nullptr;
  void* handlerContext_ = nullptr;
  ZqMsgCallback callback_ = nullptr;
  void* callbackUserData_ = nullptr;
  std::unique_ptr<ZqRootWidget> root_;
};
