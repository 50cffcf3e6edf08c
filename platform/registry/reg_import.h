// REGEDIT4 import in two steps: parse the text into operations (nothing touched on a syntax
// error), then apply them all in one transaction (all or nothing). The model registry joins
// several texts and its locale values into one application this way.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>
#include <vector>

namespace nemar::registry {

struct RegOperation {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    HKEY root = nullptr;    // CreateKey, DeleteKey
    std::u16string subKey;  // CreateKey, DeleteKey
    std::u16string name;    // SetValue, DeleteValue: in the key of the last CreateKey
    DWORD type = 0;         // SetValue
    std::string data;       // SetValue: the exact bytes
};

// Appends the operations of one REGEDIT4 text. ERROR_INVALID_DATA on a syntax error, with
// "line N: what" in *error when given.
DWORD ParseRegText(std::string_view text, std::vector<RegOperation>* ops, std::string* error);

// How operations meet what the store already holds: Replace writes every value and deletes
// what is asked; KeepStored only creates keys and values that are missing and deletes nothing
// (a device laid by an older build gains what the defaults added since, keeping its settings).
enum class ApplyMode { Replace, KeepStored };

// Applies operations in order in one transaction. Deleting a key or value that is not there
// is not an error. On failure nothing of them remains.
DWORD ApplyRegOperations(const std::vector<RegOperation>& ops, ApplyMode mode = ApplyMode::Replace);

}  // namespace nemar::registry
