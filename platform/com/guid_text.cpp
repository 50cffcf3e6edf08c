// GUIDs as text: the braced registry form "{D55B523E-6720-4A92-804F-4F95AC658A52}" and back.
#include <objbase.h>

#include <cstring>

namespace {

// Converts between a GUID and its 38-character braced text. Both directions pass through 16 bytes
// in text order, most significant byte first, and share one rule for where dashes stand. Writing
// gives upper-case digits, while parsing takes either case but otherwise only the exact braced
// form. A failed parse leaves GUID_NULL in the caller's GUID.
constexpr int kGuidTextChars = 38;  // without the terminator

// Hex digits of each byte of a GUID in text order, with the positions of the dashes.
int HexValue(OLECHAR c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Shifts make the result independent of the machine's byte order: Data1 0xD55B523E gives D5, 5B,
// 52, 3E. Data4 is already a byte array in text order.
void GuidBytesInTextOrder(const GUID& guid, BYTE out[16]) {
    for (int i = 0; i < 4; ++i)
        out[i] = BYTE(guid.Data1 >> (24 - 8 * i));
    out[4] = BYTE(guid.Data2 >> 8);
    out[5] = BYTE(guid.Data2);
    out[6] = BYTE(guid.Data3 >> 8);
    out[7] = BYTE(guid.Data3);
    std::memcpy(out + 8, guid.Data4, 8);
}

// Index 0 is the opening brace, so eight digits fill 1 to 8 and the first dash is at 9; each later
// dash follows four more digits.
bool IsDashPosition(int textIndex) {
    return textIndex == 9 || textIndex == 14 || textIndex == 19 || textIndex == 24;
}

HRESULT ParseGuid(LPCOLESTR text, GUID* guid) {
    if (!guid)
        return E_INVALIDARG;
    *guid = GUID_NULL;
    if (!text || text[0] != u'{')
        return CO_E_CLASSSTRING;
    BYTE bytes[16] = {};
    int byteIndex = 0;
    for (int i = 1; i < kGuidTextChars - 1;) {
        if (IsDashPosition(i)) {
            if (text[i] != u'-')
                return CO_E_CLASSSTRING;
            ++i;
            continue;
        }
        int high = HexValue(text[i]);
        // The second digit is read only if the first was valid, so text that ends early stops the
        // parse at its terminator and is not read beyond it.
        int low = high < 0 ? -1 : HexValue(text[i + 1]);
        if (low < 0)
            return CO_E_CLASSSTRING;
        bytes[byteIndex++] = BYTE(high << 4 | low);
        i += 2;
    }
    if (text[kGuidTextChars - 1] != u'}' || text[kGuidTextChars] != 0)
        return CO_E_CLASSSTRING;
    guid->Data1 = DWORD(bytes[0]) << 24 | DWORD(bytes[1]) << 16 | DWORD(bytes[2]) << 8 | bytes[3];
    guid->Data2 = WORD(bytes[4] << 8 | bytes[5]);
    guid->Data3 = WORD(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid->Data4, bytes + 8, 8);
    return S_OK;
}

}  // namespace

int StringFromGUID2(REFGUID guid, LPOLESTR text, int maxChars) {
    if (!text || maxChars < kGuidTextChars + 1)
        return 0;
    static const char kDigits[] = "0123456789ABCDEF";
    BYTE bytes[16];
    GuidBytesInTextOrder(guid, bytes);
    int pos = 0;
    text[pos++] = u'{';
    for (int b = 0; b < 16; ++b) {
        if (IsDashPosition(pos))
            text[pos++] = u'-';
        text[pos++] = OLECHAR(kDigits[bytes[b] >> 4]);
        text[pos++] = OLECHAR(kDigits[bytes[b] & 15]);
    }
    text[pos++] = u'}';
    text[pos++] = 0;
    // The count includes the terminator, so success returns 39.
    return pos;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    return ParseGuid(text, clsid);
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
    return ParseGuid(text, iid);
}
