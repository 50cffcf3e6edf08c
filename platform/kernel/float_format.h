// Floating-point conversions (%e %f %g) as the device's CRT prints them: the value is taken to
// 17 significant digits and then rounded half away from zero to the precision asked, so digits
// past the 17th are zeros and ties round up ("%.1f" of 0.25 is "0.3"). Exponents have at least
// three digits ("1e+020"); infinities and NaNs print as "1.#INF", "-1.#IND" (the indefinite NaN
// that 0/0 gives), "1.#QNAN".
#pragma once

#include <string>

namespace nemar::kernel {

struct FloatSpec {
    char type = 'f';     // e E f F g G
    int precision = -1;  // -1: the default of 6
    bool alt = false;    // '#': always a decimal point; %g keeps its trailing zeros
    bool plus = false;
    bool space = false;
};

// The sign and digits of the conversion, without width padding.
std::string FormatFloat(double value, const FloatSpec& spec);

}  // namespace nemar::kernel
