// GUIDs as registry text: the braced upper-case form, parsing either case, refusing the rest.
#include <nemar/trace.h>
#include <objbase.h>

#include <gtest/gtest.h>

namespace {

// {D55B523E-6720-4A92-804F-4F95AC658A52}
DEFINE_GUID(kSample, 0xD55B523E, 0x6720, 0x4A92, 0x80, 0x4F, 0x4F, 0x95, 0xAC, 0x65, 0x8A, 0x52);

TEST(GuidText, FormatsBracedUpperCase) {
    WCHAR text[39];
    EXPECT_EQ(StringFromGUID2(kSample, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{D55B523E-6720-4A92-804F-4F95AC658A52}");
    EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0);  // no room for the terminator
}

TEST(GuidText, ParsesEitherCaseAndRefusesTheRest) {
    struct Case {
        const WCHAR* text;
        HRESULT expected;
    };
    const Case kCases[] = {
        {u"{D55B523E-6720-4A92-804F-4F95AC658A52}", S_OK},
        {u"{d55b523e-6720-4a92-804f-4f95ac658a52}", S_OK},
        {u"D55B523E-6720-4A92-804F-4F95AC658A52", CO_E_CLASSSTRING},     // no braces
        {u"{D55B523E-6720-4A92-804F-4F95AC658A52", CO_E_CLASSSTRING},    // unclosed
        {u"{D55B523E-6720-4A92-804F-4F95AC658A52}x", CO_E_CLASSSTRING},  // trailing text
        {u"{D55B523E-6720-4A92-804F-4F95AC658A5}", CO_E_CLASSSTRING},    // one digit short
        {u"{D55B523E+6720-4A92-804F-4F95AC658A52}", CO_E_CLASSSTRING},   // wrong separator
        {u"{D55B523G-6720-4A92-804F-4F95AC658A52}", CO_E_CLASSSTRING},   // not hex
        {u"{", CO_E_CLASSSTRING},
        {u"", CO_E_CLASSSTRING},
        {nullptr, CO_E_CLASSSTRING},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::trace::DebugStr(c.text));
        CLSID parsed = kSample;
        EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.expected);
        EXPECT_EQ(parsed, c.expected == S_OK ? kSample : GUID_NULL);
    }
}

}  // namespace
