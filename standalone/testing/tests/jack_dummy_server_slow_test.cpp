/*
 * Kills ten servers in a row, two more than the registry holds, then checks that one more starts
 * with the ports asked for and ends on Stop.
 */
#include "standalone/testing/jack_dummy_server.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

TEST(JackDummyServerSlow, ServersKilledOneAfterAnotherLeaveRoomForTheNext) {
  // JACK's registry holds eight servers; a killed one must not keep its place.
  for (int i = 0; i < 10; ++i) {
    JackDummyServer server;
    std::string error;
    ASSERT_TRUE(server.Start({48000, 256, 2, 2}, error)) << "server " << i << ": " << error;
    server.Kill();
    EXPECT_FALSE(server.Running());
  }
  JackDummyServer last;
  std::string error;
  ASSERT_TRUE(last.Start({48000, 256, 4, 5}, error)) << error;
  std::string ports;
  ASSERT_EQ(RunProgram({"jack_lsp"}, 10, &ports), 0);
  EXPECT_NE(ports.find("system:capture_4"), std::string::npos) << ports;
  EXPECT_NE(ports.find("system:playback_5"), std::string::npos) << ports;
  const pid_t pid = last.Pid();
  last.Stop();
  EXPECT_FALSE(last.Running());
  // Signal 0 delivers nothing and just tests for the process; it fails because Stop has already
  // reaped it.
  EXPECT_NE(kill(pid, 0), 0);
}
