// Reading the arguments of an IDispatch::Invoke call: their count, strings and integers, with
// the automation errors a caller expects when one is missing or of the wrong type.
#pragma once

#include <oaidl.h>

#include <string>

namespace menu_movie {

// DISP_E_BADPARAMCOUNT unless `params` holds exactly `count` positional arguments (a null
// `params` holds none); DISP_E_NONAMEDARGS when it names any.
HRESULT CheckArgumentCount(const DISPPARAMS* params, UINT count);

// Argument `position` (0 = the first the caller wrote) as a string: a BSTR (null counts as
// empty), by value or by reference. DISP_E_TYPEMISMATCH otherwise, with *argumentError set
// to the argument's index in rgvarg.
HRESULT StringArgument(const DISPPARAMS& params, UINT position, std::u16string* value,
                       UINT* argumentError);

// The same for a whole number of any integer variant type, or a BSTR of decimal digits.
HRESULT IntegerArgument(const DISPPARAMS& params, UINT position, long long* value,
                        UINT* argumentError);

}  // namespace menu_movie
