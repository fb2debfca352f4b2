// Deployment settings of the web-service client.
#pragma once

// A reserved name that never resolves: a build that is not given another
// host contacts nobody.
constexpr char kRwWebDefaultHost[] = "updates.ironwake.invalid";

// The API key the build was configured with (the CMake cache string
// IW_UPDATE_API_KEY): a public identifier of the application, empty unless
// set.
const char* RwWebBuiltApiKey();
