// The commands of fwpack, the host tool for firmware packages:
//
//   fwpack build -o OUT --model NAME --version TEXT --updater FILE [--flags WORD]
//                [--delete-list FILE] [--boot FILE] [--kernel FILE] [--etc-zip FILE]
//                [--app-zip FILE] [--section TYPE:FILE] ...
//   fwpack print PACKAGE
//   fwpack verify PACKAGE [--product-id ID]
//
// build writes the sections in the order given (an application zip must come last), verifies
// the result and writes it only when it passes. print shows the header and the sections. verify
// runs the full check against a device's product id (default: the model's first id) and exits
// 0 only for a trusted package. Files are host files; nothing here touches a device root.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs one command line (without the program name). The exit code: 0 done, 1 the package
// failed a check, 2 a usage or file error. Results go to out, problems to err.
int RunFwpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
