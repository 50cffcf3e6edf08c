// A text pane for leafread's window tests: it records the calls the window makes (by name,
// with their numbers and text) and answers from fields the test sets, in place of
// NM_TEXTVIEW.dll.
#pragma once

#include "text_pane.h"

#include <nemar/testing/recorded_calls.h>

#include <set>
#include <string>
#include <vector>

namespace leafread::testing {

// Operations are appended to the inherited call list, while the getters answer from the public
// fields and leave no record. SetTextFile and SetFileCurrentOffset do both, so a getter called
// afterwards agrees with them. Tests set the fields, run the window, then read the calls, often
// clearing them between steps.
class RecordingPane final : public TextPane, public nemar::testing::RecordedCalls {
public:
    // What the pane answers.
    std::set<std::u16string> openable;  // SetTextFile succeeds for these paths
    DWORD fileSize = 0;
    std::u16string fileName;
    std::u16string dirPath;  // empty: no file open (GetDirPath gives null)
    DWORD offset = 0;

    // The calls but the pane's own message traffic.
    std::vector<std::string> Operations() const { return Names({"WndProc", "Paint"}); }

    // The lParam is not kept; a record holds the message and its wParam.
    bool WndProc(HWND, UINT message, WPARAM wParam, LPARAM) override {
        Record("WndProc", {message, static_cast<long long>(wParam)});
        return true;
    }
    bool Paint(HDC, HDC, const RECT*) override { return true; }
    void Show() override { Record("Show", {}); }
    bool SetTextFile(const WCHAR* path) override {
        calls.push_back({"SetTextFile", {}, path ? path : u""});
        bool opened = path && openable.count(path) != 0;
        if (opened) {
            std::u16string text = path;
            dirPath = text.substr(0, text.rfind(u'\\') + 1);
            fileName = text.substr(text.rfind(u'\\') + 1);
            offset = 0;
        }
        return opened;
    }
    DWORD GetFileSize() override { return fileSize; }
    const WCHAR* GetFileName() override { return fileName.empty() ? nullptr : fileName.c_str(); }
    const WCHAR* GetDirPath() override { return dirPath.empty() ? nullptr : dirPath.c_str(); }
    void SetFileCurrentOffset(DWORD offsetBytes) override {
        offset = offsetBytes;
        Record("SetFileCurrentOffset", {offsetBytes});
    }
    DWORD GetFileCurrentOffset() override { return offset; }
    // Record returns true, so a page or line move reports success even with no file open.
    bool PageUp() override { return Record("PageUp", {}); }
    bool PageDown() override { return Record("PageDown", {}); }
    bool LineUp() override { return Record("LineUp", {}); }
    bool LineDown() override { return Record("LineDown", {}); }
    // The record holds x, y, width, height and the full-screen flag as 0 or 1, so a test compares
    // five numbers such as 55, 0, 390, 448, 0.
    void SetViewPosition(int x, int y, int w, int h, bool fullScreen) override {
        Record("SetViewPosition", {x, y, w, h, fullScreen});
    }
    // The answer is fixed and does not follow SetViewPosition. It is a rectangle of edges: 445 is
    // the left edge 55 plus the width 390.
    void GetViewRect(RECT* rect) override { *rect = {55, 0, 445, 448}; }
    // A null face is recorded as "(null)", so a test can tell it from an empty name.
    void SetTextFont(const WCHAR* face, int size, bool fullScreen) override {
        calls.push_back({"SetTextFont", {size, fullScreen}, face ? face : u"(null)"});
    }
    void SetUnderLine(bool on) override { Record("SetUnderLine", {on}); }
    void SetCR(bool on) override { Record("SetCR", {on}); }
    void SetColor(COLORREF background, COLORREF text, COLORREF underline) override {
        Record("SetColor", {background, text, underline});
    }
    void LineBufferInitailize() override { Record("LineBufferInitailize", {}); }
    void Autoscroll(bool on) override { Record("Autoscroll", {on}); }
    void SetAutoscrollMsec(int ms) override { Record("SetAutoscrollMsec", {ms}); }
    void SetAutoscrollType(int type) override { Record("SetAutoscrollType", {type}); }
    void SetTitleUpdate(bool on) override { Record("SetTitleUpdate", {on}); }
    void SetButtonSound(bool on) override { Record("SetButtonSound", {on}); }
    bool LoadSkinImage(const WCHAR*) override { return true; }

private:
    // Calls that carry text cannot go through here, since the text is left empty; SetTextFile and
    // SetTextFont add their own records.
    bool Record(const char* name, std::vector<long long> numbers) {
        calls.push_back({name, std::move(numbers), {}});
        return true;
    }
};

}  // namespace leafread::testing
