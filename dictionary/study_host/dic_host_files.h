// The study player's file, memory and random-number callbacks for the dictionary engine, over
// the device's C runtime (wide file streams, malloc, rand) and read-only file mappings, and
// the callback record it hands to DicEngineOpen.
#pragma once

#include "engine/dic_host_callbacks.h"

#include <windows.h>

// Path of the code page 949 table file the study player loads with the engine.
inline constexpr WCHAR kCodePageTablePath[] =
    u"\\NAND\\Program Files\\Lexora\\DB\\UHCPTable_7z.dat";

// The record as the study player fills it: trailer check on, whole-file checksum off, the
// code-page table at codePageTablePath (null: none), the callbacks below; words 0 and 9 zero.
DicHostCallbacks StudyHostCallbacks(const WCHAR* codePageTablePath);

// Word 4: clears the record, opens path and keeps the open file in the record's first word:
// for reading, one read-only view of the whole file, or where it cannot be mapped (an empty
// file) a stream from _wfopen "rb", with the file's size and position; for writing, a stream
// from _wfopen "wb". 1 on success; 0 on failure or a null path or record.
int HostOpenFile(const char16_t* path, DicFileRec* file, std::uint32_t write, std::uint32_t);
// Word 5: fclose of the stream, or the end of the view; the record is cleared, as the stream
// is gone whatever fclose says. fclose's result (0 for a view), or EOF for a record without a
// file.
int HostCloseFile(DicFileRec* file);
// Word 6: as fread of count bytes of size 1 from the position (for a view, a copy out of it);
// the number read, short at the end of the file.
std::uint32_t HostReadFile(DicFileRec* file, void* buffer, std::uint32_t count, std::uint32_t);
// Word 7: fseek; 1 on success, 0 on failure. For a file opened for reading it moves the
// position only, and the stream follows at the next read.
int HostSeekFile(DicFileRec* file, std::int32_t offset, std::uint32_t origin, std::uint32_t);
// Word 8: as ftell.
std::int32_t HostTellFile(DicFileRec* file);
// Word 10: converts at most 256 characters of NUL-terminated code page 949 text (as
// MbcsToWide), terminates the output (which must hold 257 units), stores the count in
// *outLength and returns it.
std::uint32_t HostCodePageToWide(std::uint32_t codePage, const char* text, char16_t* output,
                                 std::uint32_t* outLength);
// Words 11 to 13: malloc, free (of a non-null block), rand.
void* HostMalloc(std::uint32_t size, std::uint32_t, std::uint32_t, std::uint32_t);
void HostFree(void* block, std::uint32_t);
int HostRand();
