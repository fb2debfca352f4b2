// The process's session with the web service, opened with the engine
// library and closed at its exit, so that update checks run only while a
// module is loaded and nothing of the web client outlives it.
//
// A module talks to the build's service host with the build's public API
// key and trusts only the system's certificates; nothing outside the build
// (environment, files) can point it elsewhere. Tests open the session on
// their own server with `K47OpenWebSessionAt` before the engine library
// would.
#pragma once

#include <cstdint>

// application: the variant's word ("Vorn"); packedVersion: the module's.
void K47OpenWebSession(const char* application, uint32_t packedVersion);
// The same on another host, trusting the certificates in caFile ("" for
// the system's); a session already open stays as it is.
void K47OpenWebSessionAt(const char* application, uint32_t packedVersion, const char* host, const char* caFile);
// Stops the update manager's worker, then closes the session opened above;
// nothing when none is open.
void K47CloseWebSession();
