// File and folder helpers every program of the set links: existence tests, creating a folder
// path, and whole-file reads and writes of text in the encodings the set meets (UTF-16 with or
// without a mark, UTF-8, the ANSI code page). Each reports failure by its result only.
#pragma once

#include <windows.h>
#include <nemar/file_replacing.h>  // WriteFileReplacing, for the files programs rewrite

#include <string>

// TRUE when path names an existing file or folder (with directoriesOnly: an existing folder);
// FALSE for a null or empty path.
BOOL PathExists(LPCWSTR path, BOOL directoriesOnly);
BOOL FileExists(LPCWSTR path);

// Creates every missing folder of an absolute device path ("\NAND\a\b\"). TRUE when the
// folder exists afterwards; folders made before a failure stay.
BOOL CreateFolderPath(LPCWSTR path);

// Reads a whole text file whatever its encoding: a mark (FF FE, FE FF, EF BB BF) decides,
// else UTF-8 when the bytes look like it, else the ANSI code page. The text ends at its first
// NUL. TRUE with *byteSize = the file's size; on failure text is untouched, and an empty file
// sets *byteSize to 0.
BOOL ReadFileToUnicode(LPCWSTR path, std::u16string& text, DWORD* byteSize);

// The whole file as UTF-16LE, a leading mark kept as the first character. FALSE when empty.
BOOL ReadUnicodeFile(LPCWSTR path, std::u16string& text, DWORD* byteSize);

// A file that starts with FF FE is read as UTF-16LE (mark kept; *isUnicode = 1), any other
// through the ANSI code page (*isUnicode = 0). FALSE when empty or unreadable.
BOOL ReadTextFileAnsiOrUnicode(LPCWSTR path, std::u16string& text, DWORD* byteSize,
                               DWORD* isUnicode);

// Creates (or empties) the file.
BOOL CreateEmptyFile(LPCWSTR path);

// Creates the file with the mark FF FE followed by byteCount bytes of data.
BOOL WriteUnicodeFile(LPCWSTR path, const void* data, DWORD byteCount);

// The file's size as {low, high}; both 0 when it cannot be read.
BOOL GetFileSize64(LPCWSTR path, ULARGE_INTEGER* size);
