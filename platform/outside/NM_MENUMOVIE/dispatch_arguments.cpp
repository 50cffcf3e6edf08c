// Argument reading for Invoke (see dispatch_arguments.h).
#include "dispatch_arguments.h"

#include <oleauto.h>
#include <winerror.h>

namespace menu_movie {
namespace {

// Argument `position` of the caller's order; rgvarg holds them last first. A variant that
// refers to another variant is followed once.
const VARIANTARG* Argument(const DISPPARAMS& params, UINT position, UINT* index) {
    *index = params.cArgs - 1 - position;
    // With three arguments, position 0 is at index 2. The position must be below cArgs, or the
    // unsigned subtraction wraps round, so the count has to be checked first.
    const VARIANTARG* argument = &params.rgvarg[*index];
    // The index stays that of the outer argument, since that is the one the caller can identify. A
    // null reference is left as it is and ends as a type mismatch.
    if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal) argument = argument->pvarVal;
    return argument;
}

HRESULT Mismatch(UINT index, UINT* argumentError) {
    if (argumentError) *argumentError = index;
    return DISP_E_TYPEMISMATCH;
}

}  // namespace

HRESULT CheckArgumentCount(const DISPPARAMS* params, UINT count) {
    UINT given = params ? params->cArgs : 0;
    // Null params pass only when no arguments are wanted.
    if (params && params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (given != count) return DISP_E_BADPARAMCOUNT;
    // A null array is accepted with a count of zero, as there is nothing to read from it.
    if (count != 0 && !params->rgvarg) return E_INVALIDARG;
    return S_OK;
}

HRESULT StringArgument(const DISPPARAMS& params, UINT position, std::u16string* value,
                       UINT* argumentError) {
    UINT index = 0;
    const VARIANTARG* argument = Argument(params, position, &index);
    BSTR text = nullptr;
    if (argument->vt == VT_BSTR)
        text = argument->bstrVal;
    else if (argument->vt == (VT_BYREF | VT_BSTR) && argument->byref)
        text = *static_cast<BSTR*>(argument->byref);
    else
        return Mismatch(index, argumentError);
    // The length comes from the BSTR itself, so embedded nulls survive, and SysStringLen gives 0
    // for a null one. The text is copied; the caller keeps its BSTR.
    value->assign(text ? text : u"", SysStringLen(text));
    return S_OK;
}

HRESULT IntegerArgument(const DISPPARAMS& params, UINT position, long long* value,
                        UINT* argumentError) {
    UINT index = 0;
    const VARIANTARG* argument = Argument(params, position, &index);
    switch (argument->vt) {
    case VT_I1: *value = argument->cVal; return S_OK;
    case VT_UI1: *value = argument->bVal; return S_OK;
    case VT_I2: *value = argument->iVal; return S_OK;
    case VT_UI2: *value = argument->uiVal; return S_OK;
    case VT_I4: *value = argument->lVal; return S_OK;
    case VT_UI4: *value = argument->ulVal; return S_OK;
    case VT_INT: *value = argument->intVal; return S_OK;
    case VT_UINT: *value = argument->uintVal; return S_OK;
    case VT_I8: *value = argument->llVal; return S_OK;
    case VT_BSTR: {
        std::u16string text;
        // The result can be ignored because the type is already known to be VT_BSTR.
        StringArgument(params, position, &text, argumentError);
        // Nine digits at most keep the number at or below 999,999,999, so it also fits 32 bits.
        // Signs and spaces are refused below.
        if (text.empty() || text.size() > 9) return Mismatch(index, argumentError);
        // Built up apart from *value, which stays untouched if a later character is refused: "407"
        // goes 4, 40, 407.
        long long number = 0;
        for (char16_t c : text) {
            if (c < u'0' || c > u'9') return Mismatch(index, argumentError);
            number = number * 10 + (c - u'0');
        }
        *value = number;
        return S_OK;
    }
    default:
        return Mismatch(index, argumentError);
    }
}

}  // namespace menu_movie
