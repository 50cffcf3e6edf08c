// Paths handed over by a second start, from WM_COPYDATA to the player.
#include "programs/open_file.h"

#include "programs/launcher.h"
#include "programs/program_table.h"
#include "shell_lifecycle.h"
#include "shell_messages.h"

#include <nemar/trace.h>

#include <cstring>
#include <map>
#include <random>

// Takes a file path from another process and opens it in the matching player in two steps.
// OnCopyData checks and copies the path, stores it under a token and posts WM_OPEN_FILE;
// OnOpenFile later trades the token for the path and passes it to OpenFileInPlayer. The store is
// shared by these handlers without a lock, so they must stay on one thread.
NEMAR_TRACE_CHANNEL(hubcore);

namespace {

// Paths waiting on the shell's queue, by token. Tokens start at a random value so that a
// number another program posts is not one of ours by accident.
class PendingFiles {
public:
    // Setting the low bit keeps the first token from being zero.
    PendingFiles() : m_next(std::random_device{}() | 1u) {}

    // Clears the top bit of the counter and skips zero, so zero never stands for a stored path.
    LPARAM Add(std::u16string path) {
        LPARAM token = static_cast<LPARAM>(m_next++ & 0x7FFFFFFFFFFFFFFF);
        if (token == 0)
            token = static_cast<LPARAM>(m_next++);
        m_paths[token] = std::move(path);
        return token;
    }

    // Removes the entry as it hands the path over, so a token works once and a repeated message
    // finds nothing.
    std::optional<std::u16string> Take(LPARAM token) {
        auto found = m_paths.find(token);
        if (found == m_paths.end())
            return std::nullopt;
        std::u16string path = std::move(found->second);
        m_paths.erase(found);
        return path;
    }

    void Clear() { m_paths.clear(); }

private:
    unsigned long long m_next;
    std::map<LPARAM, std::u16string> m_paths;
};

PendingFiles& Pending() {
    static PendingFiles pending;
    return pending;
}

struct Opener {
    Program program;
    void (*start)(const WCHAR* commandLine);
};
// Indexed by kind, which is not the order of Program: kind 0 is audio here, while the enumeration
// begins with video.
constexpr Opener kOpeners[] = {
    {Program::kAudio, RunMusic},
    {Program::kVideo, RunVideos},
    {Program::kText, RunDocuments},
    {Program::kImage, RunPictures},
};

}  // namespace

std::optional<std::u16string> CopyDataPath(const COPYDATASTRUCT* copyData) {
    if (!copyData || !copyData->lpData || copyData->cbData < sizeof(WCHAR))
        return std::nullopt;
    // The division drops an odd last byte: 7 bytes give 3 characters.
    size_t chars = copyData->cbData / sizeof(WCHAR);
    size_t scan = chars < kOpenFileBlockChars ? chars : kOpenFileBlockChars;
    std::u16string block(scan, u'\0');
    // Copies at most one block, so the search for the terminator cannot run past the sender's
    // data.
    std::memcpy(block.data(), copyData->lpData, scan * sizeof(WCHAR));
    size_t length = block.find(u'\0');
    if (length == std::u16string::npos) {
        // Without a terminator the path is the whole data, which must leave room for one.
        if (chars >= kOpenFileBlockChars)
            return std::nullopt;
        length = chars;
    }
    block.resize(length);
    if (block.empty() || block.find(u'"') != std::u16string::npos)
        return std::nullopt;
    return block;
}

LRESULT OnCopyData(HWND window, WPARAM kind, const COPYDATASTRUCT* copyData) {
    if (!copyData || copyData->dwData != COPYDATA_OPEN_FILE)
        return 0;
    std::optional<std::u16string> path = CopyDataPath(copyData);
    if (!path) {
        NEMAR_WARN("path refused: empty, too long or quoted\n");
        return 0;
    }
    // The sender's data is valid only during WM_COPYDATA, so the stored copy travels by token, and
    // the sender need not wait for a player to start.
    PostMessageW(window, WM_OPEN_FILE, kind, Pending().Add(std::move(*path)));
    return 1;
}

void OnOpenFile(WPARAM kind, LPARAM token) {
    std::optional<std::u16string> path = Pending().Take(token);
    if (!path) {
        NEMAR_WARN("WM_OPEN_FILE with a token the shell did not give out\n");
        return;
    }
    OpenFileInPlayer(kind, *path);
}

void OpenFileInPlayer(WPARAM kind, const std::u16string& path) {
    // Kinds from 4 up have no opener and end here.
    if (kind >= std::size(kOpeners))
        return;
    std::u16string commandLine = u"/AUTOPLAY /FN:\"" + path + u"\"";
    ShowMenuWindow();
    const Opener& opener = kOpeners[kind];
    HWND window = FindProgramWindow(opener.program);
    if (!window) {
        opener.start(commandLine.c_str());
        return;
    }
    // The path must be shorter than the block, as CopyDataPath ensures; the zero fill then
    // supplies the terminator.
    WCHAR block[kOpenFileBlockChars] = {};
    std::memcpy(block, path.data(), path.size() * sizeof(WCHAR));
    COPYDATASTRUCT copyData{COPYDATA_OPEN_FILE, kOpenFileBlockBytes, block};
    // Must be sent, not posted, because the block lives on this stack frame.
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copyData));
}

// A WM_OPEN_FILE still queued afterwards finds no path and is only logged.
void ForgetPendingFiles() {
    Pending().Clear();
}
