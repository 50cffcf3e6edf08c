// Kills in the middle of writes (folder: platform/testing): a writer program prints one number
// per write it has finished (a write it acknowledges); the test lets it acknowledge a few, kills
// it with SIGKILL a random moment later, and then checks that what was acknowledged is there
// and nothing is torn.
#pragma once

#include <nemar/testing/child_process.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace nemar::testing {

// Starts the writer, reads `acks` acknowledgements, waits `extra` more (the random kill point
// inside the writes that follow), kills it, and returns the last number it printed before it
// died (0 for none), counting lines still in the pipe.
std::uint32_t KillAfterAcknowledged(const std::vector<std::string>& argv,
                                    const ChildProcess::Options& options, unsigned acks,
                                    std::chrono::microseconds extra);

// A number from the environment (NEMAR_KILL_RUNS, NEMAR_KILL_SEED), or the fallback.
unsigned long KillTestSetting(const char* name, unsigned long fallback);

}  // namespace nemar::testing
