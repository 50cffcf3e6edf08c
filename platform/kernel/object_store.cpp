// The object store's CeOidGetInfo, for the one object the programs ask about (0xE0000001): the
// browsers compare top-level folder names with the folder it names. It names the internal
// flash "\NAND", which the browsers list at the root in any case, so the comparison adds no
// folder that the device would not show.
#include <windbase.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <winerror.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr CEOID kStoreFolderObject = 0xE0000001;
constexpr std::u16string_view kStoreFolderPath = u"\\NAND";

}  // namespace

BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* info) {
    if (!info || oid != kStoreFolderObject) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memset(info, 0, sizeof *info);
    info->wObjType = OBJTYPE_DIRECTORY;
    info->infDirectory.dwAttributes = FILE_ATTRIBUTE_DIRECTORY;
    std::copy(kStoreFolderPath.begin(), kStoreFolderPath.end(), info->infDirectory.szDirName);
    return TRUE;
}
