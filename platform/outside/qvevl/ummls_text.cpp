// The framework's interface texts by number.
#include "qvevl/afk.h"

namespace {

struct InterfaceText {
    int number;
    const WCHAR* text;
};

// The texts the tools ask for: 6 stands in an area for a value that cannot be shown; 20 is
// the title of the file chooser.
const InterfaceText kTexts[] = {
    {6, u"오류"},
    {20, u"파일 열기"},
};

}  // namespace

const WCHAR* UMMLS_Text(int number) {
    for (const InterfaceText& t : kTexts)
        if (t.number == number)
            return t.text;
    return u"";
}
