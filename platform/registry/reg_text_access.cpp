// Text access to the registry for devicectl and tests: read one value in REGEDIT4 form, write
// one from a type word and text, delete, and export a subtree (see nemar/device_registry.h).
#include <nemar/device_registry.h>

#include "reg_text_format.h"
#include "registry_store.h"

#include <nemar/utf.h>
#include <winerror.h>
#include <winreg.h>

#include <charconv>
#include <new>

namespace nemar {

namespace {

using registry::KeyRef;
using registry::Store;

// The public functions below are noexcept, so an allocation failure that left them would end the
// program. Each runs its body through this to turn that failure into an error code.
template <class F>
DWORD Guarded(F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// The key at a "ROOT\path" text in the store, for reading.
DWORD FindKey(Store& store, HKEY root, const std::u16string& subKey, KeyRef* key) {
    KeyRef base;
    std::vector<std::u16string_view> parts;
    if (DWORD error = store.Root(root, &base))
        return error;
    // The parts are views, so the path they were split from has to stay alive until OpenKey has
    // used them.
    if (DWORD error = registry::SplitSubKey(subKey.c_str(), &parts))
        return error;
    return store.OpenKey(base, parts, key);
}

std::string UnitsToBytes(const std::u16string& units) {
    // The length is given explicitly, so zero units inside a multi-string and at its end are kept.
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

template <class T>
bool ParseNumber(std::string_view text, T* value) {
    // Decimal unless a 0x prefix is followed by at least one character: "0x1F" gives 31, "010"
    // gives 10. A bare "0x" stays decimal and fails, because parsing stops at the x.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
    // The whole text must be used up, so "12a" fails. A number too large for T fails through `ec`:
    // 4294967296 is refused for a dword and accepted for a qword.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Type and bytes for RegSetFromText; false when the text does not fit the type word.
bool EncodeValue(std::string_view type, std::string_view text, DWORD* regType, std::string* bytes) {
    // The type words are compared exactly, in lower case.
    if (type == "sz" || type == "expand_sz") {
        *regType = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        *bytes = UnitsToBytes(Utf8ToUtf16(text) + u'\0');
        return true;
    }
    if (type == "multi_sz") {
        *regType = REG_MULTI_SZ;
        std::u16string units = Utf8ToUtf16(text);
        // Each newline in the text separates two strings: "a\nb" becomes a, NUL, b, NUL, NUL, five
        // units or 10 bytes.
        for (char16_t& c : units) {
            if (c == u'\n')
                c = u'\0';
        }
        if (!units.empty())
            units.push_back(u'\0');
        units.push_back(u'\0');
        if (units.size() == 1)
            units.push_back(u'\0');  // no strings: the closing double NUL alone
        *bytes = UnitsToBytes(units);
        return true;
    }
    if (type == "dword") {
        std::uint32_t value = 0;
        *regType = REG_DWORD;
        if (!ParseNumber(text, &value))
            return false;
        bytes->assign(reinterpret_cast<const char*>(&value), sizeof(value));
        return true;
    }
    if (type == "qword") {
        std::uint64_t value = 0;
        *regType = REG_QWORD;
        if (!ParseNumber(text, &value))
            return false;
        bytes->assign(reinterpret_cast<const char*>(&value), sizeof(value));
        return true;
    }
    // Both words take the same list of hex bytes and differ only in the type stored with it.
    if (type == "binary" || type == "none") {
        *regType = type == "binary" ? REG_BINARY : REG_NONE;
        auto parsed = registry::ParseHexList(text);
        if (!parsed)
            return false;
        *bytes = std::move(*parsed);
        return true;
    }
    // An unknown type word ends up here, and RegSetFromText reports it as an invalid parameter.
    return false;
}

// The key's values as REGEDIT4 lines, appended to *lines.
DWORD ValueLines(Store& store, const KeyRef& key, std::vector<std::string>* lines) {
    for (DWORD index = 0;; ++index) {
        registry::StoredValue value;
        DWORD error = store.EnumValue(key, index, &value);
        // Running out of items is the normal end of the enumeration, so it becomes success; other
        // errors are passed on.
        if (error == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (error != ERROR_SUCCESS)
            return error;
        // An empty name is the key's default value, which REGEDIT4 writes as an unquoted @.
        std::string name = value.name.empty() ? "@" : registry::QuoteRegString(value.name);
        // The last argument is the number of characters already on the line: the name as printed
        // plus the equals sign, so 2 for the default value.
        lines->push_back(name + "=" +
                         registry::FormatRegData(value.type, value.data, name.size() + 1));
    }
}

// Writes the key's own section first and then each subkey by calling itself, so a parent stands
// before its children in the text. On an error *out keeps what was written so far, and the caller
// has to discard it.
DWORD ExportKey(Store& store, const std::string& displayPath, const KeyRef& key, std::string* out) {
    *out += "\n[" + displayPath + "]\n";
    std::vector<std::string> values;
    if (DWORD error = ValueLines(store, key, &values))
        return error;
    for (const std::string& line : values)
        *out += line + '\n';
    for (DWORD index = 0;; ++index) {
        std::u16string child;
        FILETIME written;
        DWORD error = store.EnumKey(key, index, &child, &written);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        KeyRef sub;
        // Each step runs only if the one before it succeeded, so a single check at the end covers
        // the enumeration, the opening and the recursion.
        if (error == ERROR_SUCCESS)
            error = store.OpenKey(key, {child}, &sub);
        if (error == ERROR_SUCCESS)
            error = ExportKey(store, displayPath + "\\" + Utf16ToUtf8(child), sub, out);
        if (error != ERROR_SUCCESS)
            return error;
    }
    return ERROR_SUCCESS;
}

}  // namespace

DWORD RegGetText(std::string_view path, std::string_view name, std::string* printable) noexcept {
    return Guarded([&]() -> DWORD {
        HKEY root;
        std::u16string subKey;
        if (!registry::ParseRootPath(path, &root, &subKey))
            return ERROR_INVALID_PARAMETER;
        // QueryValue is given the case-folded name, so the name matches however the caller
        // capitalised it.
        std::u16string folded = FoldCase(Utf8ToUtf16(name));
        registry::StoredValue value;
        DWORD error = registry::WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD find = FindKey(store, root, subKey, &key))
                return find;
            return store.QueryValue(key, folded, &value);
        });
        // The value was read into a local, so it can be formatted after the store access has
        // ended. On an error *printable is left as it was.
        if (error == ERROR_SUCCESS)
            *printable = registry::FormatRegData(value.type, value.data);
        return error;
    });
}

DWORD RegListValuesText(std::string_view path, std::vector<std::string>* lines) noexcept {
    return Guarded([&]() -> DWORD {
        HKEY root;
        std::u16string subKey;
        if (!registry::ParseRootPath(path, &root, &subKey))
            return ERROR_INVALID_PARAMETER;
        // Lines are gathered here first, so a failure halfway through does not leave *lines with
        // part of the values.
        std::vector<std::string> found;
        DWORD error = registry::WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD find = FindKey(store, root, subKey, &key))
                return find;
            return ValueLines(store, key, &found);
        });
        if (error == ERROR_SUCCESS)
            *lines = std::move(found);
        return error;
    });
}

DWORD RegSetFromText(std::string_view path, std::string_view name, std::string_view type,
                     std::string_view text) noexcept {
    return Guarded([&]() -> DWORD {
        HKEY root;
        std::u16string subKey;
        DWORD regType = 0;
        std::string bytes;
        // The path and the data are both checked before the key is created, so a malformed number
        // or an unknown type word leaves no new key behind.
        if (!registry::ParseRootPath(path, &root, &subKey) ||
            !EncodeValue(type, text, &regType, &bytes))
            return ERROR_INVALID_PARAMETER;
        HKEY key = nullptr;
        // Creates the key when it is missing. If setting the value then fails, the key stays.
        LONG rc =
            RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        if (rc != ERROR_SUCCESS)
            return static_cast<DWORD>(rc);
        std::u16string valueName = Utf8ToUtf16(name);
        rc = RegSetValueExW(key, valueName.c_str(), 0, regType,
                            reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size()));
        // The key is closed whether or not the value was set; `rc` still holds the result of the
        // set.
        RegCloseKey(key);
        return static_cast<DWORD>(rc);
    });
}

DWORD RegDeleteFromText(std::string_view path, std::optional<std::string_view> name) noexcept {
    return Guarded([&]() -> DWORD {
        HKEY root;
        std::u16string subKey;
        if (!registry::ParseRootPath(path, &root, &subKey))
            return ERROR_INVALID_PARAMETER;
        // No name at all means the key itself, while an empty name means its default value, so the
        // two must not be confused by a caller.
        if (!name)
            return static_cast<DWORD>(RegDeleteKeyW(root, subKey.c_str()));
        HKEY key = nullptr;
        // Opens and does not create, so deleting a value under a missing key reports the error and
        // adds nothing to the registry.
        LONG rc = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_WRITE, &key);
        if (rc != ERROR_SUCCESS)
            return static_cast<DWORD>(rc);
        std::u16string valueName = Utf8ToUtf16(*name);
        rc = RegDeleteValueW(key, valueName.c_str());
        RegCloseKey(key);
        return static_cast<DWORD>(rc);
    });
}

DWORD ExportRegText(std::string_view path, std::string* text) noexcept {
    return Guarded([&]() -> DWORD {
        HKEY root;
        std::u16string subKey;
        if (!registry::ParseRootPath(path, &root, &subKey))
            return ERROR_INVALID_PARAMETER;
        std::vector<std::u16string_view> parts;
        if (DWORD error = registry::SplitSubKey(subKey.c_str(), &parts))
            return error;
        // The path is built again from the root's name and the split parts, so the section
        // headings do not depend on how the caller wrote the root.
        std::string displayPath = registry::RootName(root);
        for (std::u16string_view part : parts)
            displayPath += "\\" + Utf16ToUtf8(part);
        std::string out = "REGEDIT4\n";
        DWORD error = registry::WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD find = FindKey(store, root, subKey, &key))
                return find;
            return ExportKey(store, displayPath, key, &out);
        });
        // ExportKey may stop with part of the tree written, so the text is handed over only when
        // the whole export succeeded.
        if (error == ERROR_SUCCESS)
            *text = std::move(out);
        return error;
    });
}

}  // namespace nemar
