#include "standalone/testing/jack_dummy_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// fork and exec, the child dying with its parent. Output to outputFile, or
// to the pipe writeFd, or to /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& outputFile, int writeFd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  int out = writeFd;
  if (out < 0) out = open(outputFile.empty() ? "/dev/null" : outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  const int in = open("/dev/null", O_RDONLY);
  if (in >= 0) dup2(in, STDIN_FILENO);
  execvp(args[0], args.data());
  _exit(127);
}

// Waits up to seconds for pid to end; its status, or -1 when it still runs.
int WaitFor(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -2;
    if (std::chrono::steady_clock::now() >= until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void End(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (WaitFor(pid, 5.0) == -1) {
    kill(pid, SIGKILL);
    WaitFor(pid, 60.0);
  }
  pid = -1;
}

}  // namespace

bool JackDummyServer::Start(const Options& o, std::string& error) {
  Stop();
  lock_ = open("/tmp/iw-jack-dummy-server.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) {
    error = "the JACK test lock cannot be taken";
    Stop();
    return false;
  }
  // JACK keeps room for eight servers in its registry and gives a killed
  // server's entry back only to a server of the same name: one name for
  // every test server (one at a time) keeps killed ones from filling it.
  name_ = "iw-dummy-" + std::to_string(getuid());
  setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  pid_ = Spawn({"jackd", "-n", name_, "-r", "-d", "dummy", "-r", std::to_string(o.rate), "-p",
                std::to_string(o.period), "-C", std::to_string(o.capture), "-P", std::to_string(o.playback)},
               "", -1);
  if (pid_ < 0) {
    error = "jackd cannot be started";
    return false;
  }
  // A loaded machine (a whole test run beside it) can take seconds to
  // bring a server up.
  if (RunProgram({"jack_wait", "-s", name_, "-w", "-t", "20"}, 30.0) != 0) {
    error = "jackd " + name_ + " did not answer within 20 s";
    Stop();
    return false;
  }
  return true;
}

void JackDummyServer::Stop() {
  End(pid_);
  Unlock();
}

void JackDummyServer::Kill() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    WaitFor(pid_, 60.0);
    pid_ = -1;
  }
  Unlock();
}

void JackDummyServer::Unlock() {
  if (lock_ < 0) return;
  close(lock_);
  lock_ = -1;
}

int RunProgram(const std::vector<std::string>& argv, double timeoutSeconds, std::string* output) {
  int fds[2] = {-1, -1};
  if (output != nullptr && pipe(fds) != 0) return -1;
  pid_t pid = Spawn(argv, "", output != nullptr ? fds[1] : -1);
  if (output != nullptr) close(fds[1]);
  if (pid < 0) {
    if (output != nullptr) close(fds[0]);
    return -1;
  }
  if (output != nullptr) {
    // A reader thread, so that a child that fills the pipe does not stall.
    std::thread reader([&] {
      char buffer[4096];
      ssize_t n;
      while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<size_t>(n));
    });
    const int status = WaitFor(pid, timeoutSeconds);
    if (status == -1) End(pid);
    reader.join();
    close(fds[0]);
    return status < 0 ? -1 : status;
  }
  const int status = WaitFor(pid, timeoutSeconds);
  if (status == -1) {
    End(pid);
    return -1;
  }
  return status < 0 ? -1 : status;
}

bool ChildProgram::Start(const std::vector<std::string>& argv, const std::string& outputFile) {
  Stop();
  pid_ = Spawn(argv, outputFile, -1);
  return pid_ > 0;
}

void ChildProgram::Stop() { End(pid_); }
