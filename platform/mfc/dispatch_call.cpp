// CWnd::InvokeHelper: calling an operation of the hosted control by dispatch id.
#include "control_site.h"

#include <oleauto.h>

#include <vector>

namespace {

// Reads the next argument of the type from the list into a variant the call owns.
VARIANT ArgumentOf(BYTE type, va_list& arguments) {
    // An entry of a type the switch does not list, or a null VARIANT pointer, stays VT_EMPTY,
    // which VariantClear accepts later.
    VARIANT v;
    VariantInit(&v);
    switch (type) {
        case VT_BSTR: {
            const WCHAR* text = va_arg(arguments, const WCHAR*);
            v.vt = VT_BSTR;
            // The variant needs a BSTR of its own, since InvokeHelper frees it with VariantClear
            // after the call. Null text is sent as an empty string.
            v.bstrVal = SysAllocString(text ? text : u"");
            break;
        }
        // VT_I2 is widened, so the control receives VT_I4 for either type.
        case VT_I2:
        case VT_I4:
            v.vt = VT_I4;
            v.lVal = va_arg(arguments, long);
            break;
        case VT_BOOL:
            v.vt = VT_BOOL;
            // VARIANT_TRUE is -1, so an argument of 1 or 5 is sent as -1.
            v.boolVal = va_arg(arguments, int) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_VARIANT:
            if (const VARIANT* given = va_arg(arguments, const VARIANT*))
                VariantCopy(&v, given);
            break;
        default: break;
    }
    return v;
}

// Hands the call's result to the caller's variable of the type asked for.
void StoreResult(VARTYPE type, VARIANT& value, void* result) {
    if (!result)
        return;
    switch (type) {
        // The CString takes a copy, because InvokeHelper clears the variant right afterwards. A
        // result of another type gives an empty string; nothing is converted.
        case VT_BSTR:
            *static_cast<CString*>(result) =
                value.vt == VT_BSTR && value.bstrVal ? CString(value.bstrVal) : CString();
            break;
        case VT_BOOL:
            *static_cast<BOOL*>(result) =
                value.vt == VT_BOOL ? value.boolVal != VARIANT_FALSE
                                    : (value.vt == VT_I4 && value.lVal != 0);
            break;
        case VT_I4:
            *static_cast<long*>(result) =
                value.vt == VT_I4 ? value.lVal : value.vt == VT_I2 ? value.iVal : 0;
            break;
        case VT_VARIANT: VariantCopy(static_cast<VARIANT*>(result), &value); break;
        default: break;
    }
}

}  // namespace

// Reads paramInfo as a zero-terminated list of type bytes, one for each argument that follows. The
// caller's result variable is written only when the call succeeds.
HRESULT CWnd::InvokeHelper(DISPID dispid, WORD flags, VARTYPE returnType, void* result,
                           const BYTE* paramInfo, ...) {
    IDispatch* dispatch = GetControlDispatch();
    if (!dispatch)
        return E_UNEXPECTED;
    std::vector<VARIANT> arguments;  // in call order
    va_list list;
    va_start(list, paramInfo);
    for (const BYTE* type = paramInfo; type && *type; ++type)
        arguments.push_back(ArgumentOf(*type, list));
    va_end(list);
    // DISPPARAMS wants the last argument first: for a call with (a, b, c), rgvarg[0] is c. The
    // variants are copied bit by bit, so both vectors refer to the same strings and only this one
    // is cleared below.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());

    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    // IDispatch requires the new value of a property to be named DISPID_PROPERTYPUT. Named
    // arguments come first in rgvarg, which after the reversal is the last argument given.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = dispatch->Invoke(dispid, IID_NULL, 0, flags, &params,
                                  returnType == VT_EMPTY ? nullptr : &value, nullptr, nullptr);
    if (SUCCEEDED(hr))
        StoreResult(returnType, value, result);
    VariantClear(&value);
    for (VARIANT& v : reversed)
        VariantClear(&v);
    return hr;
}
