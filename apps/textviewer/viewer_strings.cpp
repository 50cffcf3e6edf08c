// leafread's language texts and message boxes (see viewer_strings.h).
#include "viewer_strings.h"

#include "device/language_strings.h"
#include "device/message_box.h"
#include "uikit/ui_registry.h"

#include <iterator>

namespace leafread {
namespace {

// Serves the texts from one language library, held in a function-local static, and shows message
// boxes from a table that gives each kind its text, type and timeout. LoadViewerStrings has to run
// before either shows real words.
StringDll& Strings() {
    static StringDll strings;
    return strings;
}

struct MessageSpec {
    MessageKind kind;
    int textId;
    int type;
    int timeoutMs;
};
constexpr MessageSpec kMessages[] = {
    {MessageKind::kSecondInstance, kStringSecondInstance, 48, 3000},
    {MessageKind::kNoListLibrary, kStringNoListLibrary, 48, 3000},
    {MessageKind::kSkinFailed, kStringSkinFailed, 19, 0},
    {MessageKind::kBookmarkAdded, kStringBookmarkAdded, 32, 1000},
    {MessageKind::kOpenFailed, kStringOpenFailed, 48, 1000},
    {MessageKind::kDeleteAllQuestion, kStringDeleteAll, 19, 0},
};

}  // namespace

bool LoadViewerStrings() {
    // A value no language is expected to have marks the missing entry, so a stored 0 is still
    // passed on as a language.
    constexpr DWORD kMissing = 0xFFFF;
    constexpr DWORD kEnglish = 9;
    DWORD language =
        RegReadDword(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Display", u"language", kMissing);
    if (language == kMissing)
        language = kEnglish;
    return Strings().Load(static_cast<WORD>(language), 0) != FALSE;
}

void FreeViewerStrings() {
    Strings().Unload();
}

const WCHAR* ViewerText(int id) {
    const WCHAR* text = Strings().GetString(id);
    // Callers can pass the result straight on without a null check.
    return text ? text : u"";
}

int ShowViewerMessage(HWND owner, MessageKind kind) {
    for (const MessageSpec& spec : kMessages) {
        if (spec.kind != kind)
            continue;
        // The library is loaded only once the kind is found, so an unknown kind gives -1 without
        // touching it.
        if (!LoadMsgBoxLibrary())
            return -1;
        return ShowMessageBox(ViewerText(spec.textId), spec.type, spec.timeoutMs, owner);
    }
    return -1;
}

void FreeViewerMessages() {
    FreeMsgBoxLibrary();
}

}  // namespace leafread
