// The control store: filing the script's controls with their bitmaps and fonts, the look-ups
// and changes by id, page rebuilds and clearing. Hit testing lives in skin_hit_test.cpp.
#include "skin/skin_store.h"

#include "skin/skin_parser.h"
#include "skin/skin_view.h"

#include "device/language_strings.h"
#include "device/registry_helpers.h"
#include "device/string_helpers.h"

#include <algorithm>
#include <set>

namespace skin {

namespace {

// Set by the constructor and cleared by the destructor of the store it names, so the store
// constructed last is the one Current() returns.
CSkinStore* g_store = nullptr;

constexpr const WCHAR* kDefaultFontKey = u"NEMAR\\CONFIG\\FONT\\Default";

// The page the view shows, and whether page -1 shows with it; a store without a view sees
// page -1 with the common controls.
int CurrentPage() {
    const CSkinView* view = CSkinView::Current();
    return view ? view->CurrentPage() : -1;
}

std::vector<std::u16string> Tokens(std::u16string_view text) {
    std::vector<std::u16string> tokens;
    SplitString(text, u' ', tokens);
    return tokens;
}

int ReadDefault(LPCWSTR name, DWORD fallback) {
    DWORD value = fallback;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kDefaultFontKey, name, &value, fallback);
    // The registry holds the value unsigned; the cast brings a negative height back, so 0xFFFFFFF4
    // reads as -12.
    return static_cast<int>(value);
}

// The return type follows the list: a const list gives a const pointer, so one template serves
// both ListOf overloads. With duplicate ids the first in list order wins, and null means no match.
// The pointer goes stale once the list grows or loses elements.
template <typename List>
auto FindById(List& list, int id) -> decltype(&list[0]) {
    for (auto& control : list)
        if (control.id == id)
            return &control;
    return nullptr;
}

}  // namespace

CSkinStore::CSkinStore() {
    m_defaultFace = RegReadString(HKEY_LOCAL_MACHINE, kDefaultFontKey, u"FaceName", u"Arial");
    m_defaultHeight = ReadDefault(u"Height", 12);
    m_defaultWidth = ReadDefault(u"Width", 0);
    m_defaultWeight = ReadDefault(u"Weight", 700);
    g_store = this;
}

CSkinStore::~CSkinStore() {
    // Clear is virtual, but a call from the destructor always runs this class's own version.
    Clear();
    // Clear keeps what page-0 controls use; the store's end releases those too.
    for (const auto& entry : m_bitmaps)
        if (entry->bitmap)
            DeleteObject(entry->bitmap);
    for (const auto& entry : m_fonts)
        if (entry->font)
            DeleteObject(entry->font);
    // A store constructed later may have taken the pointer over; it must stay reachable when this
    // one goes.
    if (g_store == this)
        g_store = nullptr;
}

CSkinStore* CSkinStore::Current() { return g_store; }

CSkinStore* CreateSkinStore() { return new CSkinStore(); }

void DestroySkinStore() {
    delete g_store;  // the destructor clears the pointer
    g_store = nullptr;
}

// Controls go first, since the handles still needed are worked out from what remains. Both lists
// count: a visible copy can outlive its entry in the all list after RemoveControl.
void CSkinStore::Clear() {
    auto notPermanent = [](const SkinControlInfo& c) { return c.page != 0; };
    std::erase_if(m_all, notPermanent);
    std::erase_if(m_visible, notPermanent);

    // Page-0 controls stay, so the bitmaps and fonts they name stay with them: deleting those
    // would leave the controls drawing with freed handles, or with whatever object later takes
    // the same index.
    std::set<int> bitmapsInUse, fontsInUse;
    for (const auto* list : {&m_all, &m_visible})
        for (const SkinControlInfo& c : *list) {
            // Unused slots add -1 to the set, which matches no entry because entry indices start
            // at 1.
            bitmapsInUse.insert(std::begin(c.bitmap), std::end(c.bitmap));
            fontsInUse.insert(c.text.fontIndex);
        }
    // Deleting inside the predicate works because erase_if tests each element exactly once.
    std::erase_if(m_bitmaps, [&](const std::unique_ptr<BitmapEntry>& entry) {
        if (entry->name.empty() || bitmapsInUse.count(entry->index))
            return false;
        if (entry->bitmap)
            DeleteObject(entry->bitmap);
        return true;
    });
    // Entries whose font could not be created stay filed, so their keys go on resolving to a null
    // handle.
    std::erase_if(m_fonts, [&](const std::unique_ptr<FontEntry>& entry) {
        if (!entry->font || fontsInUse.count(entry->index))
            return false;
        DeleteObject(entry->font);
        return true;
    });
}

// --- Filing ---------------------------------------------------------------------------------

bool CSkinStore::AddControl(const SkinControlInfo& control, std::u16string_view source,
                            HINSTANCE module) {
    SkinControlInfo copy = control;
    // AddImages loads "R" bitmaps from this module, so it must be set before ResolveSources runs.
    m_module = module;
    if (!ResolveSources(copy, source, true))
        return false;
    m_all.push_back(copy);
    return true;
}

// With page 1 showing and lines of pages -1, 1, 1, 2, the first three return false and go to both
// lists. The page 1 lines set the pending flag, so the page 2 line returns true. That line is
// already in the all list by then, so a later parse that goes on from here must not file it again.
bool CSkinStore::AddControlFirstPass(const SkinControlInfo& control, std::u16string_view source,
                                     HINSTANCE module) {
    SkinControlInfo copy = control;
    m_module = module;
    if (!ResolveSources(copy, source, false))
        return false;
    m_all.push_back(copy);
    const int page = CurrentPage();
    if (copy.page == -1 || copy.page == page) {
        m_visible.push_back(copy);
        if (copy.page == page)
            m_reloadPending = 1;
        return false;
    }
    // A control of another page after the current page's block: the first screen is complete.
    return m_reloadPending == 1;
}

bool CSkinStore::ResolveSources(SkinControlInfo& c, std::u16string_view source,
                                bool takeStringId) {
    std::vector<std::u16string> tokens = Tokens(source);
    switch (c.kind) {
    case kKindTextButton:
        // Font key, then "R normal pressed", then in the full parse "R stringId".
        c.text.stringId = -1;
        if (tokens.size() < 2)
            return true;
        AddFont(c, tokens[0]);
        if (takeStringId && tokens.size() >= 6 && tokens[4] == u"R")
            TakeString(c, tokens[5]);
        // Without the font key the type word comes first, as AddImages expects. The limit of 2
        // keeps a trailing string id out of the images: "7 R 10 11 R 300" loads 10 and 11, while
        // the second "R" and 300 are ignored.
        tokens.erase(tokens.begin());
        AddImages(c, tokens, 2);
        return true;
    case kKindText:
        // Font key, optionally "R stringId"; a lone "R" without an id reads as no string.
        c.text.stringId = -1;
        if (tokens.size() >= 2) {
            if (tokens[1] == u"R" && tokens.size() >= 3)
                TakeString(c, tokens[2]);
            AddFont(c, tokens[0]);
        } else {
            // With fewer than two tokens the whole field serves as the key, even when it is empty.
            AddFont(c, std::u16string(source));
        }
        return true;
    default:
        if (tokens.empty())
            return false;
        AddImages(c, tokens, 4);
        return true;
    }
}

// The id is kept even when no text is found, so RefreshTexts can fill the text in once a language
// library is set. Until then the script's own text stays.
void CSkinStore::TakeString(SkinControlInfo& c, const std::u16string& idToken) {
    c.text.stringId = ParseSkinNumber(idToken);
    const WCHAR* text = m_strings ? m_strings->GetString(c.text.stringId) : nullptr;
    if (text)
        c.text.text = std::u16string_view(text);
}

// Fonts are shared by key alone. The first control to use a key fixes its size and style; a later
// one with the same key but another size gets the font already made.
void CSkinStore::AddFont(SkinControlInfo& c, const std::u16string& key) {
    for (const auto& entry : m_fonts)
        if (entry->key == key) {
            c.text.fontIndex = entry->index;
            return;
        }
    LOGFONTW font = {};
    // The script's face is kept in the record but the device's default face is what draws.
    const size_t faceLength = std::min<size_t>(m_defaultFace.size(), LF_FACESIZE - 1);
    std::copy_n(m_defaultFace.data(), faceLength, font.lfFaceName);
    // The style bits add up: 19 is 16 + 2 + 1, a bold italic font whose width is a quarter of its
    // size, so size 20 gives width 5. Without bit 16 the width is 0 and the font mapper chooses
    // it. Key "-1" takes size and weight from the registry defaults but still honours bits 2, 4
    // and 8.
    const int bits = c.text.fontBits;
    if (key == u"-1") {
        font.lfHeight = m_defaultHeight;
        font.lfWidth = m_defaultWidth;
        font.lfWeight = m_defaultWeight;
    } else {
        font.lfHeight = c.text.size;
        font.lfWidth = (bits & 16) ? c.text.size / 4 : 0;
        font.lfWeight = (bits & 1) ? 700 : 400;
    }
    font.lfItalic = (bits & 2) ? 1 : 0;
    font.lfUnderline = (bits & 4) ? 1 : 0;
    font.lfStrikeOut = (bits & 8) ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;

    // Clear leaves gaps, so the next index comes from the highest one in use, not from the count:
    // entries 1 and 3 give 4, where counting would give 3 again.
    int index = 1;
    for (const auto& entry : m_fonts)
        index = std::max(index, entry->index + 1);
    m_fonts.push_back(std::make_unique<FontEntry>(FontEntry{CreateFontIndirect(&font), key, index}));
    c.text.fontIndex = index;
}

// tokens[0] is the type word; the references follow. References beyond the record's slots
// (or beyond maxImages) are ignored.
void CSkinStore::AddImages(SkinControlInfo& c, const std::vector<std::u16string>& tokens,
                           size_t maxImages) {
    // The caller reuses one record from line to line, so slots this line leaves unnamed must not
    // keep the previous control's images.
    std::fill(std::begin(c.bitmap), std::end(c.bitmap), -1);
    const std::u16string& type = tokens[0];
    // tokens must hold at least the type word, or the subtraction wraps round; ResolveSources
    // checks this before both calls.
    const size_t count = std::min({tokens.size() - 1, maxImages, std::size(c.bitmap)});
    for (size_t slot = 0; slot < count; ++slot) {
        const std::u16string& name = tokens[slot + 1];
        auto known = std::find_if(m_bitmaps.begin(), m_bitmaps.end(),
                                  [&](const auto& entry) { return entry->name == name; });
        if (known != m_bitmaps.end()) {
            c.bitmap[slot] = (*known)->index;
            continue;
        }
        int index = 1;
        for (const auto& entry : m_bitmaps)
            index = std::max(index, entry->index + 1);
        auto entry = std::make_unique<BitmapEntry>(BitmapEntry{nullptr, name, index, 0});
        if (type == u"R") {
            entry->type = 2;
            // A failed load leaves a null handle in the entry, which is filed all the same; later
            // controls naming the bitmap share it without another attempt.
            entry->bitmap = LoadBitmap(m_module, MAKEINTRESOURCE(ParseSkinNumber(name)));
        } else if (type == u"F") {
            entry->type = 1;  // a bitmap file: named, not loaded by this kit
        }
        m_bitmaps.push_back(std::move(entry));
        c.bitmap[slot] = index;
    }
}

// --- Look-ups -------------------------------------------------------------------------------

std::vector<SkinControlInfo>& CSkinStore::ListOf(SkinList list) {
    return list == SkinList::All ? m_all : m_visible;
}

const std::vector<SkinControlInfo>& CSkinStore::ListOf(SkinList list) const {
    return list == SkinList::All ? m_all : m_visible;
}

SkinControlInfo* CSkinStore::FindVisible(int id) { return FindById(m_visible, id); }

SkinControlInfo* CSkinStore::FindIn(SkinList list, int id) { return FindById(ListOf(list), id); }

// The store keeps ownership, so callers must not delete the handle. Null covers an unknown index,
// an empty slot's -1 and an entry that was never loaded.
HBITMAP CSkinStore::GetBitmap(int index) const {
    for (const auto& entry : m_bitmaps)
        if (entry->index == index)
            return entry->bitmap;
    return nullptr;
}

HFONT CSkinStore::GetFont(int index) const {
    for (const auto& entry : m_fonts)
        if (entry->index == index)
            return entry->font;
    return nullptr;
}

bool CSkinStore::GetControlInfo(int id, SkinControlInfo* out) const {
    return FindControl(id, SkinList::Visible, false, out, nullptr);
}

bool CSkinStore::GetControlById(int id, bool pressed, SkinControlInfo* out,
                                HBITMAP* bitmap) const {
    return FindControl(id, SkinList::Visible, pressed, out, bitmap);
}

bool CSkinStore::FindControl(int id, SkinList list, bool pressed, SkinControlInfo* out,
                             HBITMAP* bitmap) const {
    const SkinControlInfo* c = FindById(ListOf(list), id);
    if (!c)
        return false;
    if (out)
        *out = *c;
    if (bitmap)
        *bitmap = GetBitmap(c->bitmap[pressed ? 1 : 0]);
    return true;
}

// Controls of other kinds with the same id are passed over, text buttons included, so the search
// goes on to the first plain text.
bool CSkinStore::FindTextControl(int id, SkinList list, SkinControlInfo* out, HFONT* font) const {
    for (const SkinControlInfo& c : ListOf(list))
        if (c.id == id && c.kind == kKindText) {
            if (out)
                *out = c;
            if (font)
                *font = GetFont(c.text.fontIndex);
            return true;
        }
    return false;
}

bool CSkinStore::GetControlByIndex(size_t index, SkinList list, SkinControlInfo* out,
                                   HBITMAP* bitmap, HFONT* font) const {
    const auto& controls = ListOf(list);
    if (index >= controls.size())
        return false;
    const SkinControlInfo& c = controls[index];
    if (out)
        *out = c;
    // A text button has both an image and a font. The handle a kind lacks is set to null, so a
    // caller looping over indices never carries one over from the control before.
    const bool hasImage = c.kind != kKindText;
    const bool hasFont = c.kind == kKindText || c.kind == kKindTextButton;
    if (bitmap)
        *bitmap = hasImage ? GetBitmap(c.bitmap[0]) : nullptr;
    if (font)
        *font = hasFont ? GetFont(c.text.fontIndex) : nullptr;
    return true;
}

bool CSkinStore::GetControlAt(size_t index, SkinControlInfo* out, HBITMAP* bitmap,
                              HFONT* font) const {
    return GetControlByIndex(index, SkinList::Visible, out, bitmap, font);
}

// ShowHideControl gives untouchable controls the same role bit, so list order decides which image
// is returned.
HBITMAP CSkinStore::GetBackgroundImage() const {
    for (const SkinControlInfo& c : m_visible)
        if (c.role & kRoleBackground)
            return GetBitmap(c.bitmap[0]);
    return nullptr;
}

// --- Changes by id --------------------------------------------------------------------------

bool CSkinStore::SetControlText(int id, std::u16string_view text, SkinControlInfo* out,
                                HFONT* font) {
    // Only the visible copy changes. For a control of a page other than 0 and -1, the next
    // ShowPage brings the all list's text back; SetControlTextAll changes that one.
    return SetTextOf(FindVisible(id), text, out, font);
}

bool CSkinStore::SetTextOf(SkinControlInfo* c, std::u16string_view text, SkinControlInfo* out,
                           HFONT* font) {
    if (!c)
        return false;
    c->text.text = text;
    if (out)
        *out = *c;
    if (font)
        *font = GetFont(c->text.fontIndex);
    return true;
}

bool CSkinStore::SetControlRect(int id, const RECT& rect, SkinControlInfo* out) {
    SkinControlInfo* c = FindVisible(id);
    if (!c)
        return false;
    c->rect = rect;
    if (out)
        *out = *c;
    return true;
}

bool CSkinStore::SetControlRectAndSource(int id, const RECT& rect, POINT source) {
    SkinControlInfo* c = FindVisible(id);
    if (!c)
        return false;
    c->rect = rect;
    c->src1 = source;
    return true;
}

void CSkinStore::SetControlPos(int id, int left, int top, int width, int height) {
    // The record keeps width and height in right and bottom, not edges: 10, 20, 40, 30 is a
    // control 40 wide, not one ending at 40.
    if (SkinControlInfo* c = FindVisible(id))
        c->rect = RECT{left, top, width, height};
}

void CSkinStore::SetControlColor(int id, COLORREF colour, SkinList list) {
    if (SkinControlInfo* c = FindById(ListOf(list), id))
        c->colour = colour;
}

void CSkinStore::SetSpriteCell(int id, bool column, bool row) {
    if (SkinControlInfo* c = FindVisible(id)) {
        // As right holds the width, a cell 40 wide covers columns 0 to 39, the gutter is column 40
        // and the second cell starts at 41.
        c->src1.x = column ? c->rect.right + 1 : 0;
        c->src1.y = row ? c->rect.bottom + 1 : 0;
    }
}

// Shown and hidden replace each other, as do user and background; other role bits are kept. The
// control stays in the visible list either way.
void CSkinStore::ShowHideControl(int id, bool show, bool touchable) {
    SkinControlInfo* c = FindVisible(id);
    if (!c)
        return;
    c->role = show ? (c->role & ~kRoleHidden) | kRoleShown : (c->role & ~kRoleShown) | kRoleHidden;
    c->role = touchable ? (c->role & ~kRoleBackground) | kRoleUser
                        : (c->role & ~kRoleUser) | kRoleBackground;
}

// With the all list and the same id twice, this puts a control back to the rectangle filed for it,
// since changes to visible copies do not reach that list.
void CSkinStore::MoveControl(SkinList list, int targetId, int sourceId) {
    const SkinControlInfo* source = FindById(ListOf(list), sourceId);
    SkinControlInfo* target = FindVisible(targetId);
    if (source && target)
        target->rect = source->rect;
}

// Takes out just the first match, and the other list keeps its copy; a control removed from the
// visible list can return through ShowControl.
void CSkinStore::RemoveControl(SkinList list, int id) {
    auto& controls = ListOf(list);
    auto it = std::find_if(controls.begin(), controls.end(),
                           [id](const SkinControlInfo& c) { return c.id == id; });
    if (it != controls.end())
        controls.erase(it);
}

void CSkinStore::ShowControl(int id) {
    const SkinControlInfo* c = FindById(m_all, id);
    // The copy goes to the end of the list, hence last in paint order. A control already listed is
    // added a second time, and look-ups by id still find the earlier copy.
    if (c && c->page == CurrentPage())
        m_visible.push_back(*c);
}

// The view must have switched pages before this call, because the new page is read from it.
// Controls of pages 0 and -1 keep changes made to their visible copies; those of the current page
// start afresh from the all list.
void CSkinStore::ShowPage() {
    std::erase_if(m_visible, [](const SkinControlInfo& c) { return c.page != 0 && c.page != -1; });
    const int page = CurrentPage();
    if (page == 0 || page == -1)
        return;  // those controls stayed; appending them again would draw them twice
    for (const SkinControlInfo& c : m_all)
        if (c.page == page)
            m_visible.push_back(c);
}

}  // namespace skin
