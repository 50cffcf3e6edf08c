// Copies the firmware updater program out of a firmware package so that it can be started.
// The shell does this when it finds a package, the boot launcher when the shell is missing.
#pragma once

#include <windows.h>

// Results: 1 unpacked; 0 the package does not open; -1 the file is too short, its length field
// does not match, or the updater would run past the payload; -2 the header does not read;
// -3 another model's package (the model text must match exactly, case counts); -4 no memory;
// -5 the updater does not read whole; -6 the output file cannot be created; -7 the updater
// does not write whole; -8 a null argument; -9 the payload checksum does not match.
//
// The package sits on storage a user can write over USB and its updater is run next, so the
// whole package is checked (length, model, updater length and the payload checksum) before a
// byte is written out.
int UnpackExcutableModule(LPCWSTR packagePath, LPCWSTR outputPath, LPCWSTR expectedModel);
