// Language texts and boxes of the recorder.
#include "recorder_strings.h"

#include "recorder_settings.h"

#include "device/language_strings.h"
#include "device/message_box.h"

namespace voxcap {

namespace {
StringDll& Strings() {
    static StringDll strings;
    return strings;
}
}  // namespace

void LoadRecorderStrings() {
    Strings().Load(WORD(ReadDisplayLanguage()), SUBLANG_DEFAULT);
}

const WCHAR* RecorderString(int id) {
    return Strings().GetString(id);
}

int ShowRecorderBox(int id, int type, int timeoutMs) {
    const WCHAR* text = RecorderString(id);
    // The text is checked first, so a missing one returns 0 without loading the box library.
    if (!text || !LoadMsgBoxLibrary())
        return 0;
    int result = ShowMessageBox(text, type, timeoutMs, nullptr);
    // Negative results also become 0, the one value the skin failure path compares against to end
    // the program.
    return result < 0 ? 0 : result;
}

}  // namespace voxcap
