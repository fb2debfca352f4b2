// The scripted test server (http_test_server.py) as a fixture: started on
// 127.0.0.1 with a free port, plain or with a certificate, and stopped by
// its pid when the fixture goes (it also ends by itself after two minutes).
#pragma once

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/web/tests/test_process.h"

class WebTestServer {
 public:
  // Files of the server (port, log, its stderr) go into dir.
  WebTestServer(const std::string& dir, const std::string& name) : base_(dir + "/" + name) {}
  ~WebTestServer() { Stop(); }
  WebTestServer(const WebTestServer&) = delete;
  WebTestServer& operator=(const WebTestServer&) = delete;

  // Plain HTTP without a certificate; files is where /file/<name> reads,
  // script what the web service's calls answer.
  bool Start(const std::string& cert = "", const std::string& key = "", const std::string& files = ".",
             const std::string& script = "") {
    secure_ = !cert.empty();
    std::vector<std::string> argv = {IW_PYTHON3, IW_WEB_TEST_SERVER, "--port-file", base_ + ".port",
                                     "--log",    LogPath(),          "--files",     files};
    if (secure_) argv.insert(argv.end(), {"--cert", cert, "--key", key});
    if (!script.empty()) argv.insert(argv.end(), {"--script", script});
    ::unlink((base_ + ".port").c_str());
    pid_ = SpawnProgram(argv, "", base_ + ".stderr");
    if (pid_ < 0) return false;
    // Python starts in well under a second; ten seconds is a hang guard.
    for (int i = 0; i < 1000 && port_ == 0; ++i) {
      std::ifstream in(base_ + ".port");
      if (!(in >> port_)) {
        port_ = 0;
        ::usleep(10000);
      }
    }
    return port_ != 0;
  }

  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      WaitProgram(pid_);
      pid_ = -1;
    }
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string LogPath() const { return base_ + ".log"; }
  // One JSON text per request so far.
  std::vector<std::string> LogLines() const { return ReadLines(LogPath()); }
  // One JSON text per web-service call: {"method", "problems": [...]}.
  std::vector<std::string> CheckLines() const { return ReadLines(LogPath() + ".checks"); }

 private:
  static std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string base_;
  bool secure_ = false;
  pid_t pid_ = -1;
  int port_ = 0;
};
