// fileapi.h: files, folders, find and disk space on the device root (folder: platform/kernel).
//
// Paths are device paths ("\NAND\Media\a.mp3"): components match without regard to case, a
// new file keeps the case it was created with, and ".." never leaves the root. Every call
// fails as the device's does, with a BOOL, INVALID_HANDLE_VALUE or an INVALID_* value and the
// reason in GetLastError(). Share modes are recorded with the handle and not enforced.
#pragma once

#include <windef.h>

#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define GENERIC_EXECUTE 0x20000000L
#define GENERIC_ALL 0x10000000L

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100  // also marks a mounted volume's folder

#define FILE_FLAG_WRITE_THROUGH 0x80000000
#define FILE_FLAG_OVERLAPPED 0x40000000
#define FILE_FLAG_NO_BUFFERING 0x20000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

// Asynchronous I/O is not provided: calls given an OVERLAPPED fail with ERROR_NOT_SUPPORTED.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

// What a find returns for each entry (the device's form: an object id instead of a short name).
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;  // always 0
    WCHAR cFileName[MAX_PATH];
};
typedef WIN32_FIND_DATAW* PWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW WIN32_FIND_DATA;
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATA;

enum FINDEX_INFO_LEVELS { FindExInfoStandard, FindExInfoMaxInfoLevel };
enum FINDEX_SEARCH_OPS {
    FindExSearchNameMatch,
    FindExSearchLimitToDirectories,
    FindExSearchLimitToDevices,
    FindExSearchMaxSearchOp
};

// ---- Handles on files (file_api.cpp) --------------------------------------------------------

// Opens or creates a file. access: 0 (attributes and size only), GENERIC_READ, GENERIC_WRITE
// or both; share: recorded, not enforced. Dispositions as on the device: CREATE_NEW fails with
// ERROR_FILE_EXISTS on an existing file; CREATE_ALWAYS and OPEN_ALWAYS succeed with
// ERROR_ALREADY_EXISTS as the last error when the file was there (else 0); OPEN_EXISTING and
// TRUNCATE_EXISTING fail with ERROR_FILE_NOT_FOUND. A missing folder on the way gives
// ERROR_PATH_NOT_FOUND; a folder, or write access to a read-only file, ERROR_ACCESS_DENIED.
// A new file gets the READONLY, HIDDEN, SYSTEM and ARCHIVE bits of flagsAndAttributes.
// FILE_FLAG_WRITE_THROUGH makes every write reach the disk before WriteFile returns; the
// other flags are hints. A stream device name ("BTN1:") opens the simulated driver.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to toRead bytes at the file position; fewer only at the end of the file (0 there,
// still TRUE). ERROR_ACCESS_DENIED without GENERIC_READ.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
// Writes all bytes at the file position; a full disk gives ERROR_DISK_FULL with *written set
// to what did fit. ERROR_ACCESS_DENIED without GENERIC_WRITE.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped);

// Moves the file position (FILE_BEGIN, FILE_CURRENT, FILE_END). Without distanceHigh the
// distance is a signed 32-bit value and the new position must fit in 32 bits; with it, the
// two form a signed 64-bit distance and *distanceHigh receives the new position's high part.
// Returns the new position's low part, or INVALID_SET_FILE_POINTER: then the call failed only
// when GetLastError() is not NO_ERROR (the last error is cleared on success). A position
// before the start gives ERROR_NEGATIVE_SEEK and leaves the position as it was.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);

// The size's low part (high part in *sizeHigh when given). INVALID_FILE_SIZE is a failure only
// when GetLastError() is not NO_ERROR (cleared on success).
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);

// Makes the file's data durable. ERROR_ACCESS_DENIED without GENERIC_WRITE.
BOOL FlushFileBuffers(HANDLE file);
// Cuts or extends the file to the file position. ERROR_ACCESS_DENIED without GENERIC_WRITE.
BOOL SetEndOfFile(HANDLE file);

// File times in UTC on the device clock. Any pointer may be null. The creation time cannot be
// set on the host and is left as it is.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);

// ---- Names (file_names.cpp) -----------------------------------------------------------------

// Deletes a file. ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND; a folder or a read-only file
// gives ERROR_ACCESS_DENIED.
BOOL DeleteFileW(LPCWSTR fileName);
// Renames or moves a file or folder, also to another volume. The new name must not exist
// (ERROR_ALREADY_EXISTS), except as the same entry in another case. Volume folders cannot be
// moved (ERROR_ACCESS_DENIED).
BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName);
// Replaces the existing file destFile by sourceFile in one step: a reader sees the old file or
// the new one, never neither or a mix; sourceFile's name is gone afterwards. Both must be files
// on one volume (ERROR_FILE_NOT_FOUND when destFile is missing, ERROR_NOT_SAME_DEVICE across
// volumes, ERROR_ACCESS_DENIED for a folder or a read-only destFile).
BOOL DeleteAndRenameFile(LPCWSTR destFile, LPCWSTR sourceFile);
// Copies a file with its attributes and last write time. An existing target fails with
// ERROR_FILE_EXISTS when failIfExists, with ERROR_ACCESS_DENIED when it is read-only, and is
// otherwise replaced only once the copy is complete.
BOOL CopyFileW(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists);

// The entry's attributes (FILE_ATTRIBUTE_NORMAL for a file that has none); the folders of the
// volumes "NAND", "SD Card" and "SD Card<n>" add FILE_ATTRIBUTE_TEMPORARY. INVALID_FILE_ATTRIBUTES
// with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND.
DWORD GetFileAttributesW(LPCWSTR fileName);
// Sets READONLY, HIDDEN, SYSTEM and ARCHIVE (FILE_ATTRIBUTE_NORMAL clears them); other bits
// are ignored.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);

// ---- Folders and volumes (folder_api.cpp) ---------------------------------------------------

// ERROR_ALREADY_EXISTS when the name exists, ERROR_PATH_NOT_FOUND when the parent is missing.
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder: ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file, ERROR_ACCESS_DENIED
// for the root and the volume folders.
BOOL RemoveDirectoryW(LPCWSTR pathName);
// Space of the volume that holds the folder (null: the root). Any out pointer may be null.
BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes,
                         PULARGE_INTEGER totalNumberOfFreeBytes);

// ---- Find (find_files.cpp) ------------------------------------------------------------------

// Lists the entries of a folder whose names match the last component of fileName, without
// regard to case: '*' any run of characters, '?' one character, "*.*" every name. "." and ".."
// are never listed; entries come in the order of their case-folded names. No match for a
// pattern with wildcards gives ERROR_NO_MORE_FILES; a plain name that does not exist,
// ERROR_FILE_NOT_FOUND; a missing folder, ERROR_PATH_NOT_FOUND.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
// FindExInfoStandard only; FindExSearchLimitToDirectories lists folders only.
HANDLE FindFirstFileExW(LPCWSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData,
                        FINDEX_SEARCH_OPS searchOp, LPVOID searchFilter, DWORD additionalFlags);
// The next entry; FALSE with ERROR_NO_MORE_FILES after the last one.
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData);
BOOL FindClose(HANDLE findFile);

inline HANDLE CreateFile(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                         LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                         DWORD flagsAndAttributes, HANDLE templateFile) {
    return CreateFileW(fileName, desiredAccess, shareMode, security, creationDisposition,
                       flagsAndAttributes, templateFile);
}
inline BOOL DeleteFile(LPCWSTR fileName) {
    return DeleteFileW(fileName);
}
inline BOOL MoveFile(LPCWSTR existingName, LPCWSTR newName) {
    return MoveFileW(existingName, newName);
}
inline BOOL CopyFile(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists) {
    return CopyFileW(existingName, newName, failIfExists);
}
inline DWORD GetFileAttributes(LPCWSTR fileName) {
    return GetFileAttributesW(fileName);
}
inline BOOL SetFileAttributes(LPCWSTR fileName, DWORD attributes) {
    return SetFileAttributesW(fileName, attributes);
}
inline BOOL CreateDirectory(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security) {
    return CreateDirectoryW(pathName, security);
}
inline BOOL RemoveDirectory(LPCWSTR pathName) {
    return RemoveDirectoryW(pathName);
}
inline BOOL GetDiskFreeSpaceEx(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                               PULARGE_INTEGER totalNumberOfBytes,
                               PULARGE_INTEGER totalNumberOfFreeBytes) {
    return GetDiskFreeSpaceExW(directoryName, freeBytesAvailableToCaller, totalNumberOfBytes,
                               totalNumberOfFreeBytes);
}
inline HANDLE FindFirstFile(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    return FindFirstFileW(fileName, findData);
}
inline HANDLE FindFirstFileEx(LPCWSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData,
                              FINDEX_SEARCH_OPS searchOp, LPVOID searchFilter,
                              DWORD additionalFlags) {
    return FindFirstFileExW(fileName, infoLevel, findData, searchOp, searchFilter,
                            additionalFlags);
}
inline BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    return FindNextFileW(findFile, findData);
}
