// WM_PLAYER_CONTROL: the player commands of the keys and of a critical battery, posted to the
// first running program that takes each command.
#pragma once

#include "program_table.h"

#include <windows.h>

#include <vector>

inline constexpr WPARAM kPlayerPlayPause = 1;
inline constexpr WPARAM kPlayerSeekBack = 6;
inline constexpr WPARAM kPlayerSeekForward = 7;
inline constexpr WPARAM kPlayerPrevious = 36;
inline constexpr WPARAM kPlayerNext = 37;
inline constexpr WPARAM kPlayerPause = 300;

// The programs tried for a command, in order; empty for a command no program takes.
std::vector<Program> PlayerControlTargets(WPARAM command);
// Posts WM_PLAYER_CONTROL(command, 0) to the first of them whose window exists; false when
// none runs.
bool PostPlayerControl(WPARAM command);
