// Records the notifications a widget's callback or listener hears.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_widget.h"

struct HeardNotification {
  ZqNotifyCode code;
  ZqWidget* sender;
  void* data;
  bool operator==(const HeardNotification&) const = default;
};

// The four characters of a code, for readable failures.
inline std::string CodeText(ZqNotifyCode code) {
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
          static_cast<char>(code)};
}

class NotifyRecorder : public ZqWidget::INotifyReceiver {
 public:
  // Installs the recorder as widget's callback (and, when asked, also as
  // its listener, recording into listened).
  void Attach(ZqWidget* widget, bool asListener = false) {
    widget->SetNotifyCallback(&NotifyRecorder::Callback, this);
    if (asListener) widget->SetListener(this);
  }
  void OnNotify(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override {
    listened.push_back({code, sender, data});
    contexts.push_back(context);
  }
  std::vector<std::string> Codes() const {
    std::vector<std::string> out;
    for (const HeardNotification& n : heard) out.push_back(CodeText(n.code));
    return out;
  }

  std::vector<HeardNotification> heard;
  std::vector<HeardNotification> listened;
  std::vector<void*> contexts;

 private:
  static void Callback(ZqNotifyCode code, ZqWidget* sender, void* data, void* userData) {
    static_cast<NotifyRecorder*>(userData)->heard.push_back({code, sender, data});
  }
};
