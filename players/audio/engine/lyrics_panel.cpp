// LyricsPanel: its GDI objects, the loading of a file's lyrics and the drawing of the header
// and the lines.
#include "lyrics_panel.h"

#include "tags/byte_source.h"
#include "tags/lyrics_block.h"

#include <winnls.h>

#include <algorithm>

namespace tunora {

namespace {

// Draws a file's timed lyrics into an off-screen bitmap and copies that to the screen on request.
// Create builds the GDI objects, Load fills the reader from the file's tags and draws the title,
// and Update asks the reader for the page at the playback position. Drawing changes the memory DC
// alone; m_dirty records that the screen is behind, and Blit clears it. Load and Restart clear
// m_started, which makes the next Update search for its page instead of stepping on from the last
// one.
constexpr COLORREF kBackground = RGB(193, 193, 193);
constexpr COLORREF kTitleColour = RGB(255, 255, 255);
constexpr COLORREF kLineColour = RGB(230, 230, 230);
constexpr RECT kPanelRect = {0, 0, LyricsPanel::kWidth, LyricsPanel::kHeight};
// The title begins at x 28, just right of the icon, which covers x 3 to 27. Refilling this
// rectangle for a new title therefore leaves the icon intact, and it is drawn only once, in
// Create.
constexpr RECT kTitleRect = {28, 10, LyricsPanel::kWidth, 34};
constexpr RECT kTextRect = {0, 46, LyricsPanel::kWidth, LyricsPanel::kHeight};
constexpr POINT kIconAt = {3, 10};
constexpr int kIconSize = 24;
constexpr int kIconResource = 187;
// Line n starts at 46 + 32 * n, so the fourth line (n = 3) covers y 142 to 160 and stays inside
// the panel's height of 203.
constexpr int kLineLeft = 5, kLineTop = 46, kLinePitch = 32, kLineHeight = 18;
constexpr std::size_t kDataBytes = 131072;
constexpr int kLangJapanese = 0x11;

void Fill(HDC dc, const RECT& rect) {
    HBRUSH brush = CreateSolidBrush(kBackground);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Pairs an extension, written without its dot, with the reader method that searches that
// container; Load picks the row.
struct Container {
    const WCHAR* extension;
    bool (LyricsReader::*find)(ByteSource&);
};
constexpr Container kContainers[] = {
    {u"mp3", &LyricsReader::FindInId3},
    {u"ogg", &LyricsReader::FindInOgg},
    {u"wma", &LyricsReader::FindInAsf},
};

}  // namespace

LyricsPanel::LyricsPanel() : m_data(kDataBytes) {}

LyricsPanel::~LyricsPanel() {
    Destroy();
}

int LyricsPanel::FontHeight() {
    return PRIMARYLANGID(GetSystemDefaultLangID()) == kLangJapanese ? 14 : 12;
}

// Any earlier set of objects is destroyed first, so calling this again for another window leaks
// nothing.
bool LyricsPanel::Create(HWND owner) {
    if (!owner)
        return false;
    Destroy();
    m_owner = owner;
    HDC windowDc = GetDC(owner);
    m_dc = CreateCompatibleDC(windowDc);
    // Made from the window's DC, not from m_dc: a new memory DC holds a monochrome 1 x 1 bitmap,
    // and a bitmap compatible with it would have no colours.
    m_bitmap = m_dc ? CreateCompatibleBitmap(windowDc, kWidth, kHeight) : nullptr;
    ReleaseDC(owner, windowDc);
    if (!m_bitmap) {
        Destroy();
        return false;
    }
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    Fill(m_dc, kPanelRect);
    if (HBITMAP icon = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource))) {
        HDC iconDc = CreateCompatibleDC(m_dc);
        HGDIOBJ old = SelectObject(iconDc, icon);
        BitBlt(m_dc, kIconAt.x, kIconAt.y, kIconSize, kIconSize, iconDc, 0, 0, SRCCOPY);
        SelectObject(iconDc, old);
        DeleteDC(iconDc);
        DeleteObject(icon);
    }
    LOGFONTW font{};
    // A positive height asks for the cell height, internal leading included; a negative one would
    // mean the character height and give larger glyphs.
    font.lfHeight = FontHeight();
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, u"굴림체");
    m_font = CreateFontIndirectW(&font);
    m_oldFont = SelectObject(m_dc, m_font);
    SetBkMode(m_dc, TRANSPARENT);
    return true;
}

// The original font and bitmap go back into the DC first, because GDI objects should not be
// deleted while selected. Clearing the handles makes a second call harmless, which Create and the
// destructor rely on.
void LyricsPanel::Destroy() {
    if (m_dc) {
        SelectObject(m_dc, m_oldFont);
        SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
    }
    if (m_font)
        DeleteObject(m_font);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_dc = nullptr;
    m_font = nullptr;
    m_bitmap = nullptr;
    m_oldFont = m_oldBitmap = nullptr;
}

void LyricsPanel::ResetReader() {
    std::fill(m_data.begin(), m_data.end(), BYTE(0));
    m_work.fill(0);
    m_lines.fill(0);
    m_reader.Reset();
    m_reader.SetDeviceTag(kNemarLyricsTag);
    m_reader.SetDataBuffer(m_data.data(), m_data.size());
    m_reader.SetWorkBuffer(m_work.data(), m_work.size());
    // The layout is given in bytes: 26 units of 2 bytes make 52 a line, and four such lines fill
    // m_lines exactly.
    m_reader.SetLineLayout(kLines, kLineUnits * 2);
}

bool LyricsPanel::Load(const WCHAR* path, const WCHAR* title) {
    // Cleared before any check, so after an early return Update and PaintHook do nothing until a
    // later Load finds lyrics.
    m_hasLyrics = false;
    const WCHAR* dot = path ? wcsrchr(path, u'.') : nullptr;
    const Container* container = nullptr;
    for (const Container& c : kContainers)
        if (dot && _wcsicmp(dot + 1, c.extension) == 0)
            container = &c;
    if (!container)
        return false;
    ResetReader();
    ClearText();
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    {
        // The inner scope ends the source's life before the handle it reads from is closed.
        FileHandleByteSource source(file);
        (m_reader.*container->find)(source);
    }
    CloseHandle(file);
    m_started = false;
    m_dirty = true;
    DrawTitle(path, title);
    m_hasLyrics = m_reader.HasLyrics() != 0;
    return m_hasLyrics;
}

void LyricsPanel::DrawTitle(const WCHAR* path, const WCHAR* title) {
    if (!m_dc)
        return;
    Fill(m_dc, kTitleRect);
    const WCHAR* text = u"No Title";
    if (title && *title)
        text = title;
    else if (const WCHAR* slash = wcsrchr(path, u'\\'))
        text = slash + 1;
    SetTextColor(m_dc, kTitleColour);
    RECT rect = kTitleRect;
    DrawTextW(m_dc, text, -1, &rect,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
}

int LyricsPanel::Update(int positionMs) {
    if (!m_hasLyrics)
        return 0;
    // Converts to the reader's 10 ms units and stays 50 ms behind playback: 12340 ms gives 1234 -
    // 5 = 1229.
    m_currentTime = positionMs / 10 - 5;
    int result = 0;
    if (m_started) {
        result = m_reader.NextPage(m_lines.data(), m_currentTime);
    } else {
        result = m_reader.SeekPage(m_lines.data(), m_currentTime);
        m_started = true;
    }
    m_linesShown = kLines;
    if (result == 8) {
        DrawLines();
        m_dirty = true;
    }
    return result;
}

bool LyricsPanel::ClearText() {
    if (!m_dc)
        return false;
    Fill(m_dc, kTextRect);
    return true;
}

void LyricsPanel::DrawLines() {
    if (!ClearText())
        return;
    SetTextColor(m_dc, kLineColour);
    for (int line = 0; line < m_linesShown; ++line) {
        const WCHAR* text = m_lines.data() + line * kLineUnits;
        if (!*text)
            continue;
        RECT rect = {kLineLeft, kLineTop + kLinePitch * line, kWidth,
                     kLineTop + kLinePitch * line + kLineHeight};
        DrawTextW(m_dc, text, -1, &rect, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
    }
}

std::u16string LyricsPanel::Line(int line) const {
    if (line < 0 || line >= m_linesShown)
        return {};
    const WCHAR* text = m_lines.data() + line * kLineUnits;
    // The search stops after 26 units, so a line that fills its slot without a terminator does not
    // run into the next one.
    return std::u16string(text, std::find(text, text + kLineUnits, u'\0'));
}

void LyricsPanel::Show(bool flag) {
    m_dirty = flag;
    if (flag && m_hasLyrics)
        DrawLines();
}

bool LyricsPanel::Blit(HDC target) {
    if (!target || !m_dc)
        return false;
    // A clean panel is not copied, yet the answer is still true: it tells that both DCs exist, not
    // that pixels moved.
    if (m_dirty)
        BitBlt(target, kScreenOrigin.x, kScreenOrigin.y, kWidth, kHeight, m_dc, 0, 0, SRCCOPY);
    m_dirty = false;
    return true;
}

bool LyricsPanel::PaintHook(HDC target) {
    if (!m_hasLyrics)
        return false;
    // A repaint may have wiped the window's pixels, so the copy is forced even if the panel has
    // not changed.
    m_dirty = true;
    return Blit(target);
}

}  // namespace tunora
