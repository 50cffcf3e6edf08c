// BSTRs carry their length; variants own their string or reference and give it up on clear.
#include "counter_interface.h"

#include <nemar/com_object.h>
#include <oleauto.h>

#include <gtest/gtest.h>

namespace {

TEST(Bstr, LengthPrefixAndEmbeddedNul) {
    BSTR text = SysAllocString(u"tempo");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(SysStringByteLen(text), 10u);
    SysFreeString(text);

    const WCHAR withNul[] = {u'a', 0, u'b'};
    BSTR counted = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(SysStringLen(counted), 3u);
    EXPECT_EQ(counted[2], u'b');
    EXPECT_EQ(counted[3], 0);
    SysFreeString(counted);

    BSTR blank = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(blank[0], 0);
    EXPECT_EQ(SysStringLen(blank), 2u);
    SysFreeString(blank);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

// Counts the references a variant takes and gives back. It lives on the test's stack, with
// the test's reference.
struct CountedUnknown : nemar::ComObject<nemar::Implements<IUnknown>> {
    void LastReleased() noexcept override {}
};

TEST(Variant, CopyAndClearOwnership) {
    VARIANT source;
    VariantInit(&source);
    EXPECT_EQ(source.vt, VT_EMPTY);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(u"menu");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(std::u16string(copy.bstrVal), u"menu");
    VariantClear(&source);
    EXPECT_EQ(source.vt, VT_EMPTY);

    CountedUnknown unknown;
    VARIANT holder;
    VariantInit(&holder);
    holder.vt = VT_UNKNOWN;
    holder.punkVal = &unknown;
    unknown.AddRef();
    ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);  // clears the BSTR copy first
    EXPECT_EQ(unknown.References(), 3u);
    VariantClear(&copy);
    VariantClear(&holder);
    EXPECT_EQ(unknown.References(), 1u);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
