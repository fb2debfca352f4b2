// The base of a device port: its open state and the observers told, by
// name, when it opens, closes and goes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class QvMsgPort;

class IDevicePortObserver {
 public:
  // name: "WillOpen", "DidOpen", "WillClose", "DidClose" or "WillDestroy";
  // the payload is always empty.
  virtual void PortNotification(QvMsgPort* port, const char* name) = 0;

 protected:
  ~IDevicePortObserver() = default;
};

class QvMsgPort {
 public:
  QvMsgPort() = default;
  QvMsgPort(const QvMsgPort&) = delete;
  QvMsgPort& operator=(const QvMsgPort&) = delete;
  virtual ~QvMsgPort();

  virtual int32_t Open() { return 0; }
  virtual int32_t Close() { return 0; }
  int32_t State() const { return state_; }
  bool IsOpen() const { return open_; }

  // A pointer already in the list is not added again.
  void AddObserver(IDevicePortObserver* observer);
  void RemoveObserver(IDevicePortObserver* observer);
  // Every observer in list order, under the list's read side.
  void Notify(const char* name);

 protected:
  std::mutex portMutex_;
  bool open_ = false;

 private:
  // Readers share the list; a waiting writer keeps new readers out.
  void BeginRead();
  void EndRead();
  void BeginWrite();
  void EndWrite();

  std::vector<IDevicePortObserver*> observers_;
  std::mutex listMutex_;
  std::condition_variable listChanged_;
  int readers_ = 0;
  int writers_ = 0;  // waiting or writing
  bool writing_ = false;
  int32_t state_ = 2;
};
