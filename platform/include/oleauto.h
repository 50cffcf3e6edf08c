// oleauto.h: BSTR and VARIANT helpers (folder: platform/com).
#pragma once

#include <oaidl.h>

// A BSTR is a length-prefixed, terminated UTF-16 string on the task heap; the length (in bytes)
// sits in the 4 bytes before the text. A null BSTR counts as empty.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // text may be null: zeroed text
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// VariantClear frees what the variant owns (a BSTR, a reference) and leaves VT_EMPTY;
// VariantCopy clears the destination and copies, with its own BSTR and reference.
void VariantInit(VARIANTARG* variant);
HRESULT VariantClear(VARIANTARG* variant);
HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source);
