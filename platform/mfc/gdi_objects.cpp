// CGdiObject, CBitmap, CBrush, CPen, CFont and the device-context classes.
#include <afxwin.h>

#include <nemar/crt_wide.h>

// Wraps GDI handles and device contexts in objects. The creating members of the GDI object classes
// pass their new handle to Attach, which takes it only when it is not null and the object holds
// none yet. Selecting into a context goes through KeepReplaced, and DeleteDC puts the objects in
// m_replaced back before the context goes. m_owned separates a context made by CreateCompatibleDC,
// which the destructor deletes, from an attached one, which the paint and client classes give back
// through EndPaint or ReleaseDC.
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (m_hObject || !object)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    return std::exchange(m_hObject, nullptr);
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // The member is cleared before the call, so the object can take a new handle even when the
    // deletion fails.
    return ::DeleteObject(std::exchange(m_hObject, nullptr));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)));
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return Attach(::CreateSolidBrush(color));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return Attach(::CreatePen(style, width, color));
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
    return font ? Attach(::CreateFontIndirectW(font)) : FALSE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC*) {
    // A pointSize of 90 (9 points) gives -((8640 + 360) / 720) = -12. The negative sign asks for
    // the character height instead of the cell height. Fields not set here stay 0.
    LOGFONTW font{};
    // Tenths of a point at the panel's 96 dpi: height = -(points * 96 / 72), rounded.
    font.lfHeight = -((pointSize * 96 + 360) / 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    // Copying at most LF_FACESIZE - 1 characters into the zeroed array keeps the name terminated.
    if (faceName)
        wcsncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONTW* font) const {
    return ::GetObjectW(m_hObject, sizeof(LOGFONTW), font);
}

CDC::~CDC() {
    if (m_owned)
        DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    m_owned = m_hDC != nullptr;
    return m_owned;
}

// Selections are undone newest first, so the object that was selected originally is the last one
// put back. Detach empties each wrapper, which then no longer holds an object that is back in the
// context.
BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Put the original objects back before the DC goes, so the program's own objects can be
    // deleted afterwards.
    for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it)
        ::SelectObject(m_hDC, (*it)->Detach());
    m_replaced.clear();
    BOOL deleted = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_owned = false;
    return deleted;
}

BOOL CDC::Attach(HDC dc) {
    if (m_hDC || !dc)
        return FALSE;
    m_hDC = dc;
    m_owned = false;
    return TRUE;
}

HDC CDC::Detach() {
    m_replaced.clear();
    m_owned = false;
    return std::exchange(m_hDC, nullptr);
}

HGDIOBJ CDC::SelectHandle(CGdiObject* object) {
    if (!m_hDC || !object)
        return nullptr;
    return ::SelectObject(m_hDC, object->m_hObject);
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return KeepReplaced<CGdiObject>(SelectHandle(object));
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

CSize CDC::GetTextExtent(const CString& text) const {
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text, text.GetLength(), &size);
    return CSize(size.cx, size.cy);
}

CPoint CDC::MoveTo(int x, int y) {
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous.x, previous.y);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    // The brush serves this one fill and is never selected into the context, so it can be deleted
    // at once.
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    // Detaching first leaves the base destructor nothing to delete. EndPaint finds the context in
    // m_ps, which BeginPaint filled.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    // Without a window the handle is null, and GetDC then gives the context of the whole screen.
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
