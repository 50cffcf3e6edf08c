// Title bar and left-menu texts (see page_titles.h).
#include "page_titles.h"

#include "row_painter.h"
#include "settings_ids.h"

namespace setdesk {

namespace {

constexpr int kTitleString = 4;
// The page-name strings by page id; the date and time page joins two with "/".
constexpr int kPageNameStrings[kPageCount + 1] = {0, 23, 49, 30, 56, 58, 63, 67, 5};
constexpr int kTimeString = 57;

}  // namespace

std::u16string PageName(const SettingsContext& ctx, int page) {
    if (!PageExists(ctx.Model(), page))
        return {};
    if (page == kPageDateTime)
        return ctx.Text(kPageNameStrings[page]) + u"/" + ctx.Text(kTimeString);
    return ctx.Text(kPageNameStrings[page]);
}

void SetTitle(SettingsContext& ctx) {
    SetText(ctx, kTitleText, ctx.Text(kTitleString));
    if (PageExists(ctx.Model(), ctx.Page()))
        SetText(ctx, kPageNameText, PageName(ctx, ctx.Page()));
}

void SetMenuLabels(SettingsContext& ctx) {
    for (int page = 1; page <= kPageCount; ++page)
        if (PageExists(ctx.Model(), page))
            SetText(ctx, kFirstMenuLabel + page - 1, PageName(ctx, page));
}

}  // namespace setdesk
