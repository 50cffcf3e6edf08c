// The study player's file, memory and random-number callbacks for the dictionary engine, over
// the device's C runtime (wide file streams, malloc, rand), and the callback record it hands
// to DicEngineOpen.
#pragma once

#include "engine/dic_host_callbacks.h"

#include <windows.h>

// Path of the code page 949 table file the study player loads with the engine.
inline constexpr WCHAR kCodePageTablePath[] =
    u"\\NAND\\Program Files\\Lexora\\DB\\UHCPTable_7z.dat";

// The record as the study player fills it: trailer check on, whole-file checksum off, the
// code-page table at codePageTablePath (null: none), the callbacks below; words 0 and 9 zero.
DicHostCallbacks StudyHostCallbacks(const WCHAR* codePageTablePath);

// Word 4: clears the record, opens path with _wfopen ("wb" when write is non-zero, else "rb")
// and keeps the open file (its stream; for reading also its size and position) in the
// record's first word. 1 on success; 0 on failure or a null path or record.
int HostOpenFile(const char16_t* path, DicFileRec* file, std::uint32_t write, std::uint32_t);
// Word 5: fclose of the stream; the record is cleared, as the stream is gone whatever fclose
// says. fclose's result, or EOF for a record without a stream.
int HostCloseFile(DicFileRec* file);
// Word 6: fread of count bytes of size 1 from the position; the number read.
std::uint32_t HostReadFile(DicFileRec* file, void* buffer, std::uint32_t count, std::uint32_t);
// Word 7: fseek; 1 on success, 0 on failure. For a file opened for reading it moves the
// position only, and the stream follows at the next read.
int HostSeekFile(DicFileRec* file, std::int32_t offset, std::uint32_t origin, std::uint32_t);
// Word 8: ftell.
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
