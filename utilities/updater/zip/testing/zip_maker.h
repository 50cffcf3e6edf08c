// Makes zips in memory with minizip's zip writer, for the tests of the zip reader and of the
// updater, the fuzz seeds and the benchmark. Each item can carry what a case needs: a host
// system and attributes, a DOS time, a local extra field, general-purpose flags (encryption,
// UTF-8 names), a stored or deflated method, and afterwards any byte changed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct ZipMakerItem {
    std::string name;  // bytes as stored in the zip
    std::vector<BYTE> data;
    int method = 8;                   // 0 stored, 8 deflated
    int level = 6;                    // deflate level
    DWORD versionMadeBy = 0x0014;     // host 0 (MS-DOS), zip version 2.0
    DWORD flags = 0;                  // general-purpose flags (bit 0 encrypted, bit 11 UTF-8)
    DWORD externalAttributes = 0x20;  // archive
    DWORD dosDateTime = 0x5A218C00;   // 2025-01-01 17:32:00 (date high word, time low word)
    std::vector<BYTE> localExtra;
};

// The zip of the items in order; empty when minizip fails.
std::vector<BYTE> MakeZip(const std::vector<ZipMakerItem>& items);

// An extended-timestamp extra block ("UT") with the flags byte and the given Unix times.
std::vector<BYTE> MakeUtExtraBlock(BYTE flags, std::initializer_list<std::uint32_t> times);

// Bytes of a repeatable mix: text-like runs and noise from a fixed seed, so deflate has work of
// both kinds.
std::vector<BYTE> MakeMixedBytes(std::size_t count, std::uint32_t seed);
