// Loading the "SKIN" script: the full parse, the first-page parse that stops after the current
// page's block so the first screen comes up quickly, and the deferred parse that the first
// paint runs for the rest. Every control line reaches the all list exactly once over the
// passes.
#include "skin/skin_manager.h"

#include "skin/skin_resource.h"

#include "device/string_helpers.h"

#include <nemar/trace.h>

NEMAR_TRACE_CHANNEL(skin);

namespace skin {

namespace {

// A script shorter than this many lines is not a script (the set's scripts open with a title
// and the parser markers).
constexpr size_t kMinimumLines = 5;

}  // namespace

BOOL CSkinManager::LoadSkin(int resourceId, HINSTANCE module, int mode) {
    m_resourceId = resourceId;
    m_module = module;
    if (mode == kLoadFirstPage)
        return LoadFirstPage();
    if (mode == kLoadContinue)
        return ContinueLoading();
    return LoadAll();
}

bool CSkinManager::SplitScript(const std::u16string& text,
                               std::vector<std::u16string>& lines) const {
    SplitString(text, u'\n', lines);
    if (lines.size() < kMinimumLines) {
        NEMAR_ERR("SKIN %d: %zu lines, not a layout script\n", m_resourceId, lines.size());
        lines.clear();
        return false;
    }
    lines[0].erase(0, 1);  // the byte-order mark
    return true;
}

BOOL CSkinManager::LoadAll() {
    const std::u16string text = LoadSkinResource(m_resourceId, m_module);
    if (text.empty())
        return TRUE;
    std::vector<std::u16string> lines;
    size_t next = 0;
    m_lastParseOk = SplitScript(text, lines) && RunLines(lines, next, Filing::AllList);
    return TRUE;
}

BOOL CSkinManager::LoadFirstPage() {
    const std::u16string text = LoadSkinResource(m_resourceId, m_module);
    if (text.empty())
        return TRUE;
    m_nextLine = 0;
    m_lastParseOk = SplitScript(text, m_lines) && RunLines(m_lines, m_nextLine, Filing::FirstPass);
    return TRUE;
}

BOOL CSkinManager::ContinueLoading() {
    m_lastParseOk = RunLines(m_lines, m_nextLine, Filing::AllList);
    return TRUE;
}

// The line loop of all three parses. next advances past each line read, so a later pass
// starts after the last line stored; a failing line ends the loop with next standing on it.
bool CSkinManager::RunLines(std::vector<std::u16string>& lines, size_t& next, Filing filing) {
    SkinControlInfo control;  // reused from line to line: lines carry fields over
    for (; next < lines.size(); ++next) {
        const std::u16string& line = lines[next];
        if (IsSkippedSkinLine(line))
            continue;
        std::u16string source;
        if (!ParseSkinLine(control, line, source, m_rules)) {
            NEMAR_ERR("SKIN %d: line %zu does not parse: %s\n", m_resourceId, next + 1,
                      nemar::trace::DebugStr(line.c_str()).c_str());
            return false;
        }
        if (filing == Filing::AllList) {
            m_store.AddControl(control, source, m_module);
        } else if (m_store.AddControlFirstPass(control, source, m_module)) {
            ++next;
            return true;
        }
    }
    return true;
}

}  // namespace skin
