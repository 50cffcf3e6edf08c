// The store operations the audio player's build of the kit adds: moving and placing controls,
// setting a button's two images, enabling and disabling pairs of controls, emptying
// rectangles, texts kept in the all list and the language texts read again.
#include "skin/skin_store.h"

#include "device/language_strings.h"

namespace skin {

bool CSkinStore::MoveControlTo(int targetId, int sourceId, LONG* left, LONG* top) {
    SkinControlInfo* target = FindVisible(targetId);
    const SkinControlInfo* source = FindVisible(sourceId);
    if (!target || !source)
        return false;
    target->rect.left = source->rect.left;
    target->rect.top = source->rect.top;
    if (left)
        *left = target->rect.left;
    if (top)
        *top = target->rect.top;
    return true;
}

RECT CSkinStore::SetSourcePoints(int id, SkinList list, POINT src1, POINT src2) {
    SkinControlInfo* c = FindIn(list, id);
    if (!c)
        return RECT{};
    c->src1 = src1;
    c->src2 = src2;
    return c->rect;
}

void CSkinStore::SetControlOrigin(int id, int left, int top) {
    if (SkinControlInfo* c = FindVisible(id)) {
        c->rect.left = left;
        c->rect.top = top;
    }
}

template <typename Change>
void CSkinStore::WalkPair(std::vector<SkinControlInfo>& list, int firstId, int secondId,
                          Change change) {
    for (SkinControlInfo& c : list) {
        if (c.id == firstId)
            change(c);
        if (c.id == secondId) {
            change(c);
            return;
        }
    }
}

void CSkinStore::EnableControls(int firstId, int secondId) {
    WalkPair(m_visible, firstId, secondId, [](SkinControlInfo& c) { c.role &= ~kRoleHidden; });
}

void CSkinStore::DisableControls(int firstId, int secondId, SkinList list) {
    // Exactly "D": every other role bit goes, so the control is drawn but never hit.
    WalkPair(ListOf(list), firstId, secondId, [](SkinControlInfo& c) { c.role = kRoleHidden; });
}

void CSkinStore::ClearControlRect(int id, SkinList list) {
    for (SkinControlInfo& c : ListOf(list))
        if (c.id == id)
            c.rect = RECT{};
}

bool CSkinStore::SetControlTextAll(int id, std::u16string_view text, SkinControlInfo* out,
                                   HFONT* font) {
    return SetTextOf(FindIn(SkinList::All, id), text, out, font);
}

void CSkinStore::RefreshTexts() {
    if (!m_strings)
        return;
    for (auto* list : {&m_all, &m_visible})
        for (SkinControlInfo& c : *list)
            if ((c.kind == kKindText || c.kind == kKindTextButton) && c.text.stringId != -1)
                if (const WCHAR* text = m_strings->GetString(c.text.stringId))
                    c.text.text = std::u16string_view(text);
}

}  // namespace skin
