// The shell's start: its single-instance rule, the forwarding of a second start's file and
// the program version.
#include "shell_startup.h"

#include "shell_messages.h"
#include "shell_strings.h"
#include "shell_window.h"
#include "programs/open_file.h"

#include "device/file_helpers.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "device/string_helpers.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The position in this list is the kind sent to the running shell. The trailing blank belongs to
// each word, because the line is split at the quote and compared exactly.
constexpr const WCHAR* kKindWords[] = {u"AUDIO ", u"VIDEO ", u"TEXT ", u"IMAGE "};

void TellRunningShell(HWND shell, const WCHAR* commandLine) {
    if (commandLine && *commandLine)
        ForwardCommandLine(shell, commandLine);
    else
        PostMessageW(shell, WM_ACTIVATE_INSTANCE, 0, 0);
}

}  // namespace

const frame::InstanceRule kShellInstance{kShellMutexName, kShellWindowClass, nullptr,
                                         TellRunningShell};

bool StartShell(HINSTANCE instance) {
    LoadProgramVersion();
    // The window is created only after the language library has loaded; the version values are
    // stored even when either step fails.
    return LoadLanguageLibrary() && CreateShellWindow(instance);
}

std::optional<ForwardedFile> ParseSecondStartLine(const WCHAR* commandLine) {
    if (!commandLine)
        return std::nullopt;
    std::vector<std::u16string> pieces;
    // A line such as AUDIO "\a.mp3" gives the pieces AUDIO with its blank and \a.mp3. Any other
    // number of pieces is refused.
    if (SplitString(commandLine, u'"', pieces) != 2)
        return std::nullopt;
    for (WPARAM kind = 0; kind < std::size(kKindWords); ++kind) {
        if (pieces[0] != kKindWords[kind])
            continue;
        // A path that does not fit the block with its terminator is refused, not cut short:
        // a shortened path would open another file.
        if (pieces[1].size() >= kOpenFileBlockChars)
            return std::nullopt;
        return ForwardedFile{kind, pieces[1]};
    }
    return std::nullopt;
}

void ForwardCommandLine(HWND shellWindow, const WCHAR* commandLine) {
    std::optional<ForwardedFile> file = ParseSecondStartLine(commandLine);
    if (!file)
        return;
    // Zero-filled, so the path is terminated although only its characters are copied.
    // ParseSecondStartLine has limited it to one character less than the block, which keeps the
    // copy inside and leaves room for the zero.
    WCHAR block[kOpenFileBlockChars] = {};
    std::memcpy(block, file->path.data(), file->path.size() * sizeof(WCHAR));
    COPYDATASTRUCT copyData{COPYDATA_OPEN_FILE, kOpenFileBlockBytes, block};
    // Has to be sent, not posted: the block and the structure are on this stack and must stay
    // valid until the receiver has finished with them.
    SendMessageW(shellWindow, WM_COPYDATA, file->kind, reinterpret_cast<LPARAM>(&copyData));
}

std::optional<std::u16string> ProgramVersionValue(const std::u16string& text, const WCHAR* key) {
    size_t keyAt = text.find(key);
    if (keyAt == std::u16string::npos)
        return std::nullopt;
    size_t equals = text.find(u'=', keyAt + std::char_traits<char16_t>::length(key));
    if (equals == std::u16string::npos)
        return std::nullopt;
    size_t end = text.find(u'\n', equals + 1);
    // For "ProgramVersion = 1.20\r\n" the equals sign is at 15 and the line feed at 22, so 22 - 15
    // - 1 = 6 characters are taken, and the clean-up below leaves "1.20". A last line without a
    // line feed is taken to the end of the text.
    std::u16string value = text.substr(equals + 1, end == std::u16string::npos
                                                       ? std::u16string::npos
                                                       : end - equals - 1);
    std::erase_if(value, [](char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; });
    return value;
}

void LoadProgramVersion() {
    // Each default is replaced on its own: a file with only one of the keys leaves the other at
    // its default. A key with nothing after the equals sign gives an empty value, which does
    // replace the default.
    std::u16string version = u"0.00";
    std::u16string buildDate = u"00000000";
    std::u16string text;
    DWORD size = 0;
    if (FileExists(kProgramVersionFile) && ReadFileToUnicode(kProgramVersionFile, text, &size) &&
        !text.empty()) {
        if (auto value = ProgramVersionValue(text, u"ProgramVersion"))
            version = *value;
        if (auto value = ProgramVersionValue(text, u"ProgramBuildDate"))
            buildDate = *value;
    }
    NKDbgPrintfW(u"ProgramVersion = %s\r\n", version.c_str());
    NKDbgPrintfW(u"ProgramBuildDate = %s\r\n", buildDate.c_str());
    // Written on every call, so values from an earlier start do not outlive a missing or
    // unreadable file.
    RegWriteString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\INFO", u"ProgramVersion", version.c_str());
    RegWriteString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\INFO", u"ProgramBuildDate",
                   buildDate.c_str());
}
