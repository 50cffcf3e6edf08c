// The recorder tests' shared fixture.
#include "recorder_test_support.h"

#include <algorithm>
#include <filesystem>

namespace voxcap {

// Lists the voice folder's file names, sorted because directory order is unspecified; through the
// error_code, a folder that cannot be opened gives an empty list.
std::vector<std::string> RecorderDeviceTest::Recordings() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(HostPath("\\NAND\\Media\\Recordings\\Voice"), error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace voxcap
