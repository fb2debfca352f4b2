// Where the standalone finds its variant's module: the bundle given on the
// command line alone, else the bundle (bundleName, "Vorn.vst3") in the
// company's folder, then beside it, under the user's VST3 folder, then the
// machine's two. The first bundle whose binary is a regular file wins.
#pragma once

#include <string>
#include <vector>

// The bundles looked at, in order: explicitBundle alone when not empty.
// home may be null or empty (no user folder).
std::vector<std::string> ModuleSearchOrder(const std::string& bundleName, const std::string& explicitBundle,
                                           const char* home);

// 0 with the bundle found; -103 when none of them holds its binary.
int32_t FindVariantModule(const std::string& bundleName, const std::string& explicitBundle, const char* home,
                          std::string& bundle);

// Whether the bundle's binary is a regular file.
bool BundleHasBinary(const std::string& bundle);
