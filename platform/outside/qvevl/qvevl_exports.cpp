// QvEvl.dll's exports are the classes and calls of include/qvevl.h, defined in the library's
// other files and listed in exports.map; this file only names the DLL's one public header so
// the DLL and its users agree on it.
#include "qvevl.h"
