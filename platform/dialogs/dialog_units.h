// The dialog font and the dialog units it defines: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height.
#pragma once

#include "dialog_template.h"

#include <windows.h>

namespace nemar::dialogs {

struct DialogFontMetrics {
    HFONT font = nullptr;
    bool ownsFont = false;  // made for this dialog; deleted with it
    int baseX = 0;          // average character width, pixels
    int baseY = 0;          // character height, pixels
};

// The template's font (the shell dialog font stands for the device's default UI face at 9
// points), or the system font when the template names none.
DialogFontMetrics MakeDialogFont(const std::optional<DialogFont>& font);

// Dialog units to pixels, rounded to the nearest pixel.
int DialogUnitsToPixelsX(int units, const DialogFontMetrics& metrics);
int DialogUnitsToPixelsY(int units, const DialogFontMetrics& metrics);

}  // namespace nemar::dialogs
