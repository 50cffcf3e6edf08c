// The study player's arena for its two result arrays and its small dictionary records: blocks
// that live as long as the process, cut from one reserved megabyte of address space that is
// committed 64 KiB at a time. Blocks are never freed.
#pragma once

#include <windows.h>

// Process-wide arena state; all zero until the first request.
struct ArenaState {
    BYTE* base;  // start of the reservation
    BYTE* end;   // end of the committed part
    BYTE* next;  // next free byte
};

inline constexpr SIZE_T kArenaReserveBytes = 0x100000;
inline constexpr SIZE_T kArenaCommitBytes = 0x10000;

// A zero-filled block of size bytes (at most 64 KiB), or null when the reservation or a
// commit fails, or the request does not fit what is left of the megabyte.
void* ArenaAlloc(SIZE_T size);

const ArenaState& GetArenaState();
