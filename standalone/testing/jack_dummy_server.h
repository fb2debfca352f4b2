// A JACK server of the test's own on the dummy driver: started, waited for, and made the default server of this process
// (without starting servers of its own accord) before PortAudio or RtMidi
// start. Stopped by its pid when the object goes, and killed with the test
// process should that die first. One such server runs on the machine at a
// time (a lock file held while it runs): servers starting together under
// parallel tests keep one another from answering.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class JackDummyServer {
 public:
  struct Options {
    int rate = 48000;
    int period = 256;
    int capture = 2;
    int playback = 2;
  };

  JackDummyServer() = default;
  JackDummyServer(const JackDummyServer&) = delete;
  JackDummyServer& operator=(const JackDummyServer&) = delete;
  ~JackDummyServer() { Stop(); }

  // True once the server answers; error says why not.
  bool Start(const Options& options, std::string& error);
  // SIGTERM, up to 5 s, then SIGKILL; waits for the process.
  void Stop();
  // SIGKILL at once, as a crash would end it.
  void Kill();
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  const std::string& Name() const { return name_; }

 private:
  void Unlock();

  pid_t pid_ = -1;
  int lock_ = -1;
  std::string name_;
};

// Runs a program with arguments to its end (its output to /dev/null unless
// output is given); its exit status, -1 when it could not run. A program
// still running after timeoutSeconds is killed (-1).
int RunProgram(const std::vector<std::string>& argv, double timeoutSeconds, std::string* output = nullptr);

// A program left running beside the test (jack_metro, jack_rec), killed
// with the test process should that die first.
class ChildProgram {
 public:
  ChildProgram() = default;
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  ~ChildProgram() { Stop(); }
  bool Start(const std::vector<std::string>& argv, const std::string& outputFile = "");
  // SIGTERM, up to 5 s, then SIGKILL.
  void Stop();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};
