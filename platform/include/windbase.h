// windbase.h: the object store's information call (folder: platform/kernel). The device's
// object store is not simulated; CeOidGetInfo answers for the one object the programs ask about.
#pragma once

#include <windef.h>

#include <cstddef>

typedef DWORD CEOID;
typedef CEOID* PCEOID;

#define OBJTYPE_INVALID 0
#define OBJTYPE_FILE 1
#define OBJTYPE_DIRECTORY 2
#define OBJTYPE_DATABASE 3
#define OBJTYPE_RECORD 4

struct CEDIRINFO {
    DWORD dwAttributes;  // record offset 4
    CEOID oidParent;     // record offset 8
    WCHAR szDirName[MAX_PATH];  // record offset 12: the folder's full path
};

// Programs read the folder name 14 bytes into the record: the path after its leading '\'.
struct CEOIDINFO {
    WORD wObjType;  // offset 0: OBJTYPE_*
    WORD wPad;      // offset 2
    CEDIRINFO infDirectory;
};
static_assert(offsetof(CEOIDINFO, infDirectory) + offsetof(CEDIRINFO, szDirName) == 12);
typedef CEOIDINFO* PCEOIDINFO;

// Object 0xE0000001: a folder record naming "\NAND". Any other object: FALSE with
// ERROR_INVALID_PARAMETER.
BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* info);
