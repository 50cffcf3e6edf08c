// The text pane over NM_TEXTVIEW.dll (see text_pane.h).
#include "text_pane.h"

#include <nm_textview.h>

namespace leafread {
namespace {

// Forwards each TextPane call unchanged to the matching function of the library and hands back its
// result, so callers depend on the interface alone. The object has no fields, and no call passes a
// handle: the text, position, font and scrolling belong to the library, so a second instance would
// drive the same view. DeviceTextPane hands out the shared instance by reference.
class LibraryTextPane final : public TextPane {
public:
    bool WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return TextViewWndProc(window, message, wParam, lParam);
    }
    bool Paint(HDC target, HDC memory, const RECT* update) override {
        return TextViewPaint(target, memory, update);
    }
    void Show() override { TextViewShow(); }
    // A false result travels up through OpenFile to OpenActiveItem and OpenBookmark, which then
    // show the failure message.
    bool SetTextFile(const WCHAR* path) override { return TextViewSetTextFile(path); }
    DWORD GetFileSize() override { return TextViewGetFileSize(); }
    const WCHAR* GetFileName() override { return TextViewGetFileName(); }
    // OnTextCommand tests this for null before it starts auto-scroll.
    const WCHAR* GetDirPath() override { return TextViewGetDirPath(); }
    void SetFileCurrentOffset(DWORD offsetBytes) override {
        TextViewSetFileCurrentOffset(offsetBytes);
    }
    DWORD GetFileCurrentOffset() override { return TextViewGetFileCurrentOffset(); }
    bool PageUp() override { return TextViewPageUp(); }
    bool PageDown() override { return TextViewPageDown(); }
    bool LineUp() override { return TextViewLineUp(); }
    bool LineDown() override { return TextViewLineDown(); }
    void SetViewPosition(int x, int y, int width, int height, bool fullScreen) override {
        TextViewSetViewPosition(x, y, width, height, fullScreen);
    }
    void GetViewRect(RECT* rect) override { TextViewGetViewRect(rect); }
    void SetTextFont(const WCHAR* face, int size, bool fullScreen) override {
        TextViewSetTextFont(face, size, fullScreen);
    }
    void SetUnderLine(bool on) override { TextViewSetUnderLine(on); }
    void SetCR(bool on) override { TextViewSetCR(on); }
    void SetColor(COLORREF background, COLORREF text, COLORREF underline) override {
        TextViewSetColor(background, text, underline);
    }
    void LineBufferInitailize() override { TextViewLineBufferInitailize(); }
    void Autoscroll(bool on) override { TextViewAutoscroll(on); }
    // Callers convert to milliseconds first: RestoreTextPane turns a stored 5 seconds into 5000.
    void SetAutoscrollMsec(int ms) override { TextViewSetAutoscrollMsec(ms); }
    void SetAutoscrollType(int type) override { TextViewSetAutoscrollType(type); }
    void SetTitleUpdate(bool on) override { TextViewSetTitleUpdate(on); }
    void SetButtonSound(bool on) override { TextViewSetButtonSound(on); }
    bool LoadSkinImage(const WCHAR* themeFolder) override {
        return TextViewLoadSkinImage(themeFolder);
    }
};

}  // namespace

TextPane& DeviceTextPane() {
    // Constructed on the first call and kept until the process ends, so callers may hold the
    // reference but must not delete it.
    static LibraryTextPane pane;
    return pane;
}

}  // namespace leafread
