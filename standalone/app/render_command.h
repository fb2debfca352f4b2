// --render: a WAV file through the hosted plug-in, as the audio device would
// drive it, block by block, into a float WAV written in one step.
#pragma once

#include "standalone/app/standalone_options.h"
#include "standalone/app/standalone_record.h"

// The rates the standalone runs at.
bool IsTableRate(uint32_t rate);

// 0 done; 2 bad input (unreadable or not a WAV, a rate off the table);
// 1 the module does not load, the session given is missing or refused, or
// the output cannot be written. Says why on
// stderr, naming the file.
int RunRender(const KtrStandaloneRecord& record, const StandaloneOptions& options);
