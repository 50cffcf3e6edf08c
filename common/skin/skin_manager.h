// The skin manager: the view the programs create. It loads the "SKIN" script into its control
// store, either all at once or up to the end of the current page's block with the rest read
// after the first paint, and carries out the page and control operations on the store.
#pragma once

#include "skin/skin_parser.h"
#include "skin/skin_store.h"
#include "skin/skin_view.h"

#include <windows.h>

#include <string>
#include <vector>

namespace skin {

// Load modes of LoadSkin.
inline constexpr int kLoadFirstPage = 0;
inline constexpr int kLoadContinue = 1;
// Any other mode reads the whole script at once.

class CSkinManager : public CSkinView {
public:
    CSkinManager() = default;
    ~CSkinManager() override = default;

    // Keeps the script's id and the module its bitmaps come from, then loads: mode 0 the first
    // page, 1 the rest, any other the whole script. TRUE whatever the script holds.
    BOOL LoadSkin(int resourceId, HINSTANCE module, int mode);
    void ClearControls() { m_store.Clear(); }

    BOOL LoadAll() override;
    BOOL LoadFirstPage() override;
    BOOL ContinueLoading() override;
    void RemoveControl(int id) override { m_store.RemoveControl(SkinList::Visible, id); }
    void ShowControl(int id) override { m_store.ShowControl(id); }
    void ShowHideControl(int id, bool show, bool touchable) override {
        m_store.ShowHideControl(id, show, touchable);
    }
    void MoveControl(int targetId, int sourceId) override {
        m_store.MoveControl(SkinList::Visible, targetId, sourceId);
    }
    void SetControlPos(int id, int left, int top, int width, int height) override {
        m_store.SetControlPos(id, left, top, width, height);
    }
    void ShowPage() override { m_store.ShowPage(); }
    void SetControlColor(int id, COLORREF colour, SkinList list) override {
        m_store.SetControlColor(id, colour, list);
    }
    void SetSpriteCell(int id, bool column, bool row) override {
        m_store.SetSpriteCell(id, column, row);
    }

    CSkinStore& Store() { return m_store; }
    void SetScriptRules(const SkinScriptRules& rules) { m_rules = rules; }
    // The result of the last parse: false when a line failed (traced with its number).
    bool LastParseSucceeded() const { return m_lastParseOk; }

private:
    enum class Filing { AllList, FirstPass };
    bool SplitScript(const std::u16string& text, std::vector<std::u16string>& lines) const;
    bool RunLines(std::vector<std::u16string>& lines, size_t& next, Filing filing);

    HINSTANCE m_module = nullptr;
    std::vector<std::u16string> m_lines;
    size_t m_nextLine = 0;
    CSkinStore m_store;
    int m_resourceId = 0;
    SkinScriptRules m_rules;
    bool m_lastParseOk = true;
};

}  // namespace skin
