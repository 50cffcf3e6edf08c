// The side-by-side timing lives in the test kit, where the benchmarks beside the programs'
// own code reach it too.
#pragma once

#include <nemar/testing/side_by_side.h>
