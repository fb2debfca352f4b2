// The process's session with the web service, opened with the engine
// library and closed at its exit, so that update checks run only while a
// module is loaded and nothing of the web client outlives it.
//
// The service's address, API key and certificate file come from the
// environment ("IRONWAKE_SERVICE_HOST", "IRONWAKE_SERVICE_KEY",
// "IRONWAKE_SERVICE_CA"), never from the module: a key compiled in would
// be anybody's. Without a host the session opens on a name that never
// resolves, and checks fail as they would offline.
#pragma once

#include <cstdint>

// application: the variant's word ("Vorn"); packedVersion: the module's.
void K47OpenWebSession(const char* application, uint32_t packedVersion);
// Stops the update manager's worker, then closes the session opened above;
// nothing when none is open.
void K47CloseWebSession();
