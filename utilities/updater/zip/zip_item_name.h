// Cleaning of zip item names. The updater places each item at the extraction folder followed
// by the item's name, so no name may lead out of that folder: drive prefixes, leading
// separators and upward steps ("..") are taken off until none is left. The device path layer's
// clamp of ".." at the root stays a second guard, not the first.
#pragma once

#include <string>
#include <string_view>

// Repeats until none applies: drop a leading drive prefix (any character followed by ':'); drop
// a leading '\' or '/'; drop a leading "../" or "..\"; when the name holds "\..\", "\../",
// "/../" or "/..\", keep only what follows the first of them. A name that is ".." or ends with
// an upward step ("a/..") keeps nothing after it and comes out empty.
std::u16string CleanZipItemName(std::u16string_view name);
