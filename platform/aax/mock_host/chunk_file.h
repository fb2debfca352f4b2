// A project's saved plug-in chunks, as a file: what the mock host writes
// after a session and hands back before the next. Little-endian:
// uint32 count, then per chunk uint32 id, uint32 size, size bytes.
#pragma once

#include <string>

#include "platform/aax/aax_monolithic_parameters.h"

namespace aaxhost {

// Asks the effect for every chunk as a host saves. -> false, error set,
// when a call fails or the file cannot be written
bool SaveChunks(const AAX_CMonolithicParameters& effect, const std::string& path, std::string& error);
// Hands every chunk of the file back by id. -> false, error set, for a
// file that cannot be read or is malformed; the effect's results of
// SetChunk go to results, in the file's order
bool RestoreChunks(AAX_CMonolithicParameters& effect, const std::string& path, std::vector<AAX_Result>& results,
                   std::string& error);

}  // namespace aaxhost
