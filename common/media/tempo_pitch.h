// The tempo filter's contract now lives with the platform's public headers; this name stays for
// the programs and the filter that include it as "media/tempo_pitch.h".
#pragma once

#include <nemar/tempo_pitch.h>
