// A list object for the window tests of NM_LIST.dll's hosts (folder: platform/testing): it
// records the calls the window makes (by name, with their numbers) and answers from fields the
// test sets, in place of the library. A host's test derives from it where it needs more.
#pragma once

#include <nemar/list_provider.h>
#include <nemar/testing/null_list_provider.h>
#include <nemar/testing/recorded_calls.h>

#include <deque>
#include <string>
#include <vector>

namespace nemar::testing {

// Calls from the window under test are appended to the inherited `calls` in the order they arrive,
// while the answers come from public fields that a test can change between calls. Simple commands
// go through Record, which logs them and answers 1; calls with text or several numbers build their
// entry themselves. Window handles are not logged. Plain queries such as GetFolder leave no entry,
// nor do calls left to the null base, such as Show and Hide.
class RecordingList : public NullListProvider, public RecordedCalls {
public:
    // What the list answers.
    const WCHAR* folder = u"\\NAND\\Media";                  // GetFolder; null for none
    std::u16string currentFolder = u"\\NAND\\Media\\a.mp3";  // GetCurrentFolder
    DWORD currentFlags = 0;
    int deleteResult = 1;
    std::deque<int> powerHolds;  // NeedsPowerHold's answers, in turn; 0 once used up
    int createResult = 1;
    LRESULT deviceChangeResult = 0;  // WndProc's answer to WM_DEVICECHANGE

    // `lists` must point to at least one description: the first is read unchecked, and it is the
    // only one logged even when `count` is larger. A null start folder is logged as empty text.
    int Create(HWND, int count, int owner, const NMListDesc* lists) override {
        calls.push_back({"Create",
                         {count, owner, lists->style, lists->filter},
                         lists->startFolder ? lists->startFolder : u""});
        return createResult;
    }
    void SetPosition(int x, int y, int w, int h, int repaint) override {
        calls.push_back({"SetPosition", {x, y, w, h, repaint}, {}});
    }
    BOOL GetCurrentFolder(int, WCHAR* buffer, int size) override {
        // `size` counts characters including the terminator. The default path has 17, so a size of
        // 18 succeeds and 17 gives FALSE with the buffer untouched. An empty currentFolder stands
        // for no current folder.
        if (currentFolder.empty() || static_cast<int>(currentFolder.size()) >= size)
            return FALSE;
        std::char_traits<WCHAR>::copy(buffer, currentFolder.c_str(), currentFolder.size() + 1);
        return TRUE;
    }
    int GetCurrentIndex(int) override { return -1; }
    // The path becomes a std::u16string in the log, so it must not be null; SetFolder has the same
    // condition.
    BOOL SelectPath(int list, const WCHAR* path, int select) override {
        calls.push_back({"SelectPath", {list, select}, path});
        return TRUE;
    }
    int PageUp(HWND, int command) override { return Record("PageUp", command); }
    int PageDown(HWND, int command) override { return Record("PageDown", command); }
    int FolderButton(HWND, int command) override { return Record("FolderButton", command); }
    int OpenCurrentItem() override { return Record("OpenCurrentItem"); }
    // Record's own 1 is dropped here so that a test can make the deletion answer something else
    // through deleteResult.
    int Delete(HWND, int command) override {
        Record("Delete", command);
        return deleteResult;
    }
    BOOL SetFolder(int list, const WCHAR* path) override {
        calls.push_back({"SetFolder", {list}, path});
        return TRUE;
    }
    const WCHAR* GetFolder(int) override { return folder; }
    const WCHAR* GetFolderTitle(int) override { return nullptr; }
    LRESULT WndProc(HWND, UINT message, WPARAM wParam, LPARAM) override {
        // These two arrive as often as the system and the pointer cause them, so logging them
        // would make the call sequence vary between runs.
        if (message == WM_PAINT || message == WM_MOUSEMOVE)
            return 0;
        // Logged before the answer is chosen, so WM_DEVICECHANGE appears in `calls` too. The cast
        // is needed because a braced list refuses an implicit narrowing of WPARAM.
        calls.push_back({"WndProc", {message, static_cast<long long>(wParam)}, {}});
        if (message == WM_DEVICECHANGE)
            return deviceChangeResult;
        // The nonzero answer lets a test tell that the window passed this result on, since other
        // messages get 0.
        return message == nemar::list::kListToolbar ? 7 : 0;
    }
    DWORD GetCurrentItemFlags(int) override { return currentFlags; }
    int Refresh(int list) override { return Record("Refresh", list); }
    int NeedsPowerHold() override {
        // The answer is copied before the pop, which destroys the front element. With powerHolds
        // {1, 0} the calls answer 1, 0 and then 0 from there on, and each answer is logged as the
        // entry's number.
        int answer = powerHolds.empty() ? 0 : powerHolds.front();
        if (!powerHolds.empty())
            powerHolds.pop_front();
        Record("NeedsPowerHold", answer);
        return answer;
    }
    int Copy(HWND, int command) override { return Record("Copy", command); }
    int Cut(HWND, int command) override { return Record("Cut", command); }
    int Paste() override { return Record("Paste"); }

protected:
    int Record(const char* name, long long number) {
        calls.push_back({name, {number}, {}});
        return 1;
    }
    // The entry's `numbers` stays empty here, so a test must not index into it for calls such as
    // Paste.
    int Record(const char* name) {
        calls.push_back({name, {}, {}});
        return 1;
    }
};

}  // namespace nemar::testing
