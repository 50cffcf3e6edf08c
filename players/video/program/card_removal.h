// The removal of the memory card while the video player plays from it: which paths lie on the
// card, and the short wait for the key driver to report the card gone.
#pragma once

#include <string>

namespace cinora {

// True for a path on the card: it begins with "\SD Card", in any case.
bool IsCardPath(std::u16string_view path);

// Reads BTN1:'s status up to five times, 20 ms apart, until it reports the card absent. It
// only waits (at most about 100 ms); the caller goes on whatever the reads gave.
void WaitForCardAbsent();

}  // namespace cinora
