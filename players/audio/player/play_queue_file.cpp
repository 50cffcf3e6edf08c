/*
 * Stores the play list as UTF-16 text, one "folder|path|" line for each item, and reads it back
 * into the list provider. WriteDynamicPlaylist builds the whole text in memory and writes it in
 * one call. ReadDynamicPlaylist loads the text, cuts it into lines and adds the path of each line
 * that ParseDplLine accepts; the folder only has to be there. When the boundary is the play list,
 * the result is also copied to the now-playing list.
 */
#include "play_queue_file.h"

#include "audio_settings.h"
#include "player_lists.h"

#include "device/file_helpers.h"

#include <nemar/list_provider.h>

#include <vector>

namespace tunora {
namespace {

// Pieces of text cut at separator; an empty piece after the last separator is dropped.
std::vector<std::u16string_view> Pieces(std::u16string_view text, char16_t separator) {
    // The pieces are views into text, so it must stay alive and unchanged while they are used.
    // Empty pieces in the middle are kept: "a||b" gives "a", "" and "b".
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::u16string_view::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

BOOL ParseDplLine(std::u16string_view line, std::u16string* folder, std::u16string* path) {
    // Windows file names cannot contain "|", so it is a clear separator. Whatever follows the
    // second one, such as a carriage return, is ignored.
    const auto pieces = Pieces(line, u'|');
    if (pieces.size() < 2 || pieces[0].empty() || pieces[1].empty())
        return FALSE;
    *folder = pieces[0];
    *path = pieces[1];
    return TRUE;
}

std::u16string DplFolderField(const NMListItem& item) {
    const std::u16string_view path(item.path);
    const std::u16string_view name(item.name);
    // For the path "\Music\a.mp3" and the name "a.mp3" the field is the path up to the name, with
    // its last backslash.
    const size_t at = name.empty() ? std::u16string_view::npos : path.find(name);
    if (at != std::u16string_view::npos && at > 0)
        return std::u16string(path.substr(0, at));
    // The device wrote an empty field here, which the reader refuses: the item was lost.
    const size_t slash = path.rfind(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(0, slash + 1));
}

int LoadPlayListFile(const WCHAR* path, std::u16string* text) {
    text->clear();
    // A missing file is no error: it returns 1 with an empty text. A file that is there but cannot
    // be read, or has no bytes, returns 0.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return 1;
    DWORD bytes = 0;
    DWORD isUnicode = 0;
    if (!ReadTextFileAnsiOrUnicode(path, *text, &bytes, &isUnicode) || bytes == 0) {
        text->clear();
        return 0;
    }
    // Left in place, the byte order mark would become part of the first line's folder.
    if (isUnicode && !text->empty() && (*text)[0] == u'\xFEFF')
        text->erase(0, 1);
    return 1;
}

BOOL WriteDynamicPlaylist(NMListProvider* lists, const WCHAR* path) {
    std::u16string text(1, u'\xFEFF');
    const int count = lists->GetCount(kPlayList);
    for (int i = 0; i < count; ++i) {
        NMListItem item{};
        if (!lists->GetItem(kPlayList, i, &item))
            continue;
        text += DplFolderField(item);
        text += u'|';
        text += item.path;
        text += u"|\n";
    }
    // The size is in bytes, two for each UTF-16 unit, and no terminating zero is written.
    return WriteFileReplacing(path, text.data(), static_cast<DWORD>(text.size() * 2));
}

int ReadDynamicPlaylist(NMListProvider* lists, const AudioSettings& settings,
                        const WCHAR* path) {
    // Cleared before the file is read, so a failed load leaves an empty play list and not the
    // former one.
    lists->ClearList(kPlayList);
    std::u16string text;
    if (!LoadPlayListFile(path, &text))
        return 0;
    // Ends a load without a file as a success, with the now-playing list untouched.
    if (text.empty())
        return 1;
    const auto lines = Pieces(text, u'\n');
    if (lines.empty())
        return 0;
    for (std::u16string_view line : lines) {
        std::u16string folder;
        std::u16string file;
        if (ParseDplLine(line, &folder, &file))
            lists->AddFolder(kPlayList, file.c_str(), 0, 0);
    }
    if (settings.Boundary() == 3) {
        if (lists->GetCount(kPlayList) == 0)
            return 0;
        // The shuffle works on the copy, so the play list itself keeps the order of the file.
        lists->CopyList(kPlayList, kNowPlayingList, 1);
        if (settings.IsShuffleOn())
            lists->Shuffle(kNowPlayingList);
    }
    return 1;
}

}  // namespace tunora
