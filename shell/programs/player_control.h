// WM_PLAYER_CONTROL: the player commands (kPlayer*) of the keys and of a critical battery,
// posted to the first running program that takes each command.
#pragma once

#include "programs/program_table.h"

#include "device/program_messages.h"

#include <windows.h>

#include <vector>

// The programs tried for a command, in order; empty for a command no program takes.
std::vector<Program> PlayerControlTargets(WPARAM command);
// Posts WM_PLAYER_CONTROL(command, 0) to the first of them whose window exists; false when
// none runs.
bool PostPlayerControl(WPARAM command);
