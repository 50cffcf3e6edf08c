// The log the recording stand-ins for outside libraries keep (folder: platform/testing): each
// call the code under test made, by name, with its numbers and text, oldest first.
#pragma once

#include <string>
#include <vector>

namespace nemar::testing {

struct RecordedCall {
    std::string name;
    std::vector<long long> numbers;
    std::u16string text;
};

class RecordedCalls {
public:
    using Call = RecordedCall;

    std::vector<Call> calls;

    // The calls of one name, oldest first.
    std::vector<Call> Of(const std::string& name) const {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.name == name)
                found.push_back(call);
        return found;
    }
    // The names of the calls, leaving out the ones named in `skipped`.
    std::vector<std::string> Names(const std::vector<std::string>& skipped = {}) const {
        std::vector<std::string> names;
        for (const Call& call : calls) {
            bool skip = false;
            for (const std::string& name : skipped)
                skip = skip || name == call.name;
            if (!skip)
                names.push_back(call.name);
        }
        return names;
    }
};

}  // namespace nemar::testing
