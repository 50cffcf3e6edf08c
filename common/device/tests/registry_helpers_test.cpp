// The registry helpers and the settings program's DWORD pair on a fresh device root: what each
// returns and what it leaves in the registry, from a missing key, an empty key or a value of
// some type.
#include "device/registry_helpers.h"
#include "device/settings_registry.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/device_env.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using nemar::testing::TempDeviceRoot;

// The tests delete the top part, NEMAR, to clear this key.
const WCHAR kKey[] = u"NEMAR\\CONFIG\\TEST";
const WCHAR kName[] = u"Value";

// Text as the registry stores it, UTF-16 with the low byte first: "a" becomes 0x61 0x00. No
// terminator is added, so a caller that wants one has to include it in the view.
std::string Bytes(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The four bytes as they lie in memory, the form in which a DWORD is handed to the registry.
std::string DwordBytes(DWORD value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// What HKLM kKey holds after a call: whether the key exists and the value's type and bytes
// as stored (not as a query would pad them).
struct State {
    // Without a key or a value the remaining fields keep their defaults. Comparison looks at all
    // four, so a leftover type or byte would make two equal states differ.
    bool key = false;
    bool value = false;
    DWORD type = 0;
    std::string bytes;

    bool operator==(const State& o) const {
        return key == o.key && value == o.value && type == o.type && bytes == o.bytes;
    }
};

// gtest prints a State through this when a comparison fails. Reading the bytes as unsigned keeps
// those above 127 from showing as negative numbers.
std::ostream& operator<<(std::ostream& out, const State& s) {
    out << "{key " << s.key << ", value " << s.value << ", type " << s.type << ", bytes";
    for (unsigned char c : s.bytes)
        out << ' ' << int(c);
    return out << '}';
}

State NoKey() {
    return {};
}
// A key that exists and holds no value, which several helpers leave behind after a mere read.
State KeyOnly() {
    return {true, false, 0, {}};
}
State Value(DWORD type, std::string bytes) {
    return {true, true, type, std::move(bytes)};
}

// Puts the starting state in place but clears nothing: for NoKey it just returns, so the caller
// must have removed the key first. It returns void because the ASSERT macros need that, and a
// failed one leaves this function, not the test.
void Lay(const State& state) {
    if (!state.key)
        return;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (state.value) {
        ASSERT_EQ(RegSetValueExW(key, kName, 0, state.type,
                                 reinterpret_cast<const BYTE*>(state.bytes.data()),
                                 static_cast<DWORD>(state.bytes.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

// The stored bytes, read through a buffer the exact size written: a query pads strings only
// when the buffer has room.
State Read() {
    State state;
    HKEY key = nullptr;
    // Opens without creating, so looking at the state cannot change it.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key) != ERROR_SUCCESS)
        return state;
    state.key = true;
    WCHAR name[64];
    DWORD nameLength = 64;
    BYTE data[256];
    DWORD size = sizeof(data);
    // Takes the value at index 0, which is enough because the cases put at most one value under
    // the key.
    if (RegEnumValueW(key, 0, name, &nameLength, nullptr, &state.type, nullptr, &size) ==
        ERROR_SUCCESS) {
        state.value = true;
        // The probe counts a missing terminator; find the stored size by the largest buffer
        // that a query does not pad.
        DWORD stored = size;
        // A query whose buffer is too small fails, so the first size that succeeds is the stored
        // one. For "abc" stored without a terminator, sizes 0 to 5 fail and 6 succeeds, even if
        // the enumeration counted 8.
        for (DWORD tryBytes = 0; tryBytes <= size; ++tryBytes) {
            // The query overwrites its size argument, so each try starts from a fresh copy.
            DWORD got = tryBytes;
            if (RegQueryValueExW(key, kName, nullptr, nullptr, data, &got) == ERROR_SUCCESS) {
                stored = got;
                break;
            }
        }
        // The buffer now holds the bytes of the query that succeeded.
        state.bytes.assign(reinterpret_cast<const char*>(data), stored);
    }
    RegCloseKey(key);
    return state;
}

// Takes a DWORD, so a result of -1 would print as 4294967295; the reader that can return -1 is
// printed with std::to_string instead.
std::string Str(DWORD value) {
    return std::to_string(value);
}

// One row of the table test: lay down the first state, run the call, then compare both its printed
// result and the state it leaves. Both matter, since some readers also write.
struct Case {
    const char* label;
    State before;
    std::function<std::string()> call;  // the call, with its result in printable form
    std::string result;
    State after;
};

// gtest builds a new fixture for each test, so each starts on its own device root; the rows within
// one test share it.
class RegistryHelpersTest : public ::testing::Test {
protected:
    TempDeviceRoot m_root;
};

TEST_F(RegistryHelpersTest, ReadersWritersAndTheirDefaults) {
    // The length is given because a string built from the literal alone would stop before the
    // terminator.
    const std::string kTextBytes = Bytes(std::u16string(u"abc\0", 4));
    // Returns the call to be made later, so the default is captured by value; a reference would
    // dangle by the time the loop runs it.
    auto readDwordDefault = [](DWORD def) {
        return [def] {
            // 77 is used nowhere else in the table, so seeing it in a result means that the output
            // was left untouched.
            DWORD out = 77;
            int rc = RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kKey, kName, &out, def);
            return std::to_string(rc) + " " + Str(out);
        };
    };
    // The result is success and value together: "1 12" for a DWORD that was read, "0 77" for one
    // that was not.
    auto readDword = [] {
        DWORD out = 77;
        BOOL rc = RegReadDWORD(HKEY_LOCAL_MACHINE, kKey, kName, &out);
        return std::to_string(rc) + " " + Str(out);
    };
    auto readString = [](const WCHAR* def) {
        return [def] {
            std::u16string text = RegReadString(HKEY_LOCAL_MACHINE, kKey, kName, def);
            // Narrowing character by character is right for ASCII, which is what the rows use.
            return std::string(text.begin(), text.end());
        };
    };
    auto exists = [] { return Str(RegValueExists(HKEY_LOCAL_MACHINE, kKey, kName)); };
    auto deleteValue = [] { return Str(DeleteRegistryValue(HKEY_LOCAL_MACHINE, kKey, kName)); };
    auto getDword = [] { return Str(RegGetDwordValue(HKEY_LOCAL_MACHINE, kKey, kName, 42)); };

    // The readers differ in what they leave behind. Those with a default store it when the value
    // is missing or of another type; RegReadDWORD creates the key but no value; RegGetDwordValue
    // changes nothing. RegGetDwordValue goes by size and not by type alone: a 4-byte binary reads
    // as 7, while a 2-byte DWORD gives the default 42.
    const Case kCases[] = {
        // DWORD reader with a default.
        {"missing dword gets its default", NoKey(), readDwordDefault(5), "0 5",
         Value(REG_DWORD, DwordBytes(5))},
        {"stored dword wins over the default", Value(REG_DWORD, DwordBytes(5)), readDwordDefault(9),
         "0 5", Value(REG_DWORD, DwordBytes(5))},
        {"string under a dword name is replaced", Value(REG_SZ, kTextBytes), readDwordDefault(3),
         "0 3", Value(REG_DWORD, DwordBytes(3))},
        {"8-byte dword is replaced, not overrun", Value(REG_DWORD, std::string(8, '\x01')),
         readDwordDefault(4), "0 4", Value(REG_DWORD, DwordBytes(4))},
        // DWORD reader without a default: creates the key, writes nothing.
        {"dword read creates the key", NoKey(), readDword, "0 77", KeyOnly()},
        {"dword read of a dword", Value(REG_DWORD, DwordBytes(12)), readDword, "1 12",
         Value(REG_DWORD, DwordBytes(12))},
        {"dword read of a binary", Value(REG_BINARY, DwordBytes(12)), readDword, "0 77",
         Value(REG_BINARY, DwordBytes(12))},
        // String reader with a default.
        {"missing string gets its default", KeyOnly(), readString(u"Tahoma"), "Tahoma",
         Value(REG_SZ, Bytes(std::u16string(u"Tahoma\0", 7)))},
        {"empty default stores just the terminator", NoKey(), readString(u""), "",
         Value(REG_SZ, std::string(2, '\0'))},
        {"dword under a string name is replaced", Value(REG_DWORD, DwordBytes(1)), readString(u"x"),
         "x", Value(REG_SZ, Bytes(std::u16string(u"x\0", 2)))},
        {"string without terminator is read whole", Value(REG_SZ, Bytes(u"abc")), readString(u"zz"),
         "abc", Value(REG_SZ, Bytes(u"abc"))},
        {"expand string is not a string here", Value(REG_EXPAND_SZ, kTextBytes), readString(u"d"),
         "d", Value(REG_SZ, Bytes(std::u16string(u"d\0", 2)))},
        // Presence test: REG_SZ only; creates the key.
        {"exists creates the key", NoKey(), exists, "0", KeyOnly()},
        {"exists sees a string", Value(REG_SZ, kTextBytes), exists, "1", Value(REG_SZ, kTextBytes)},
        {"a dword counts as absent", Value(REG_DWORD, DwordBytes(1)), exists, "0",
         Value(REG_DWORD, DwordBytes(1))},
        // Writers.
        {"string writer counts the terminator", NoKey(),
         [] {
             // The row does not look at a result, so the call reports a fixed "-" and the check
             // rests on the stored bytes.
             RegWriteString(HKEY_LOCAL_MACHINE, kKey, kName, u"0.00");
             return std::string("-");
         },
         "-", Value(REG_SZ, Bytes(std::u16string(u"0.00\0", 5)))},
        {"dword writer replaces a string", Value(REG_SZ, kTextBytes),
         [] {
             // Four different bytes, so a wrong byte order would show.
             RegWriteDWORD(HKEY_LOCAL_MACHINE, kKey, kName, 0x01020304);
             return std::string("-");
         },
         "-", Value(REG_DWORD, DwordBytes(0x01020304))},
        {"create-write dword", NoKey(),
         [] { return Str(RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kKey, kName, 2)); }, "0",
         Value(REG_DWORD, DwordBytes(2))},
        {"create-write string", NoKey(),
         [] { return Str(RegCreateWriteString(HKEY_LOCAL_MACHINE, kKey, kName, u"ab")); }, "0",
         Value(REG_SZ, Bytes(std::u16string(u"ab\0", 3)))},
        {"create-write of a null string touches nothing", NoKey(),
         [] { return Str(RegCreateWriteString(HKEY_LOCAL_MACHINE, kKey, kName, nullptr)); }, "87",
         NoKey()},
        {"ensure key", NoKey(), [] { return Str(RegEnsureKey(HKEY_LOCAL_MACHINE, kKey)); }, "0",
         KeyOnly()},
        // Deleting a value.
        {"delete under a missing key", NoKey(), deleteValue, "1", NoKey()},
        {"delete of a missing value", KeyOnly(), deleteValue, "0", KeyOnly()},
        {"delete of a value", Value(REG_DWORD, DwordBytes(1)), deleteValue, "1", KeyOnly()},
        // Read-only reader: never creates or writes.
        {"read-only reader, missing key", NoKey(), getDword, "42", NoKey()},
        {"read-only reader, missing value", KeyOnly(), getDword, "42", KeyOnly()},
        {"read-only reader, 4-byte binary", Value(REG_BINARY, DwordBytes(7)), getDword, "7",
         Value(REG_BINARY, DwordBytes(7))},
        {"read-only reader, 2-byte dword", Value(REG_DWORD, std::string("\x07\x00", 2)), getDword,
         "42", Value(REG_DWORD, std::string("\x07\x00", 2))},
        {"read-only reader, string", Value(REG_SZ, kTextBytes), getDword, "42",
         Value(REG_SZ, kTextBytes)},
        {"dword setter", NoKey(),
         [] { return Str(RegSetDwordValue(HKEY_LOCAL_MACHINE, kKey, kName, 11)); }, "1",
         Value(REG_DWORD, DwordBytes(11))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        // Lay does nothing for NoKey, so this must take away what the previous row left, from the
        // top part down.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"NEMAR");
        Lay(c.before);
        // The call has to come before Read, which looks at what it left.
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(Read(), c.after);
    }
}

// OpenOrCreate tells the two outcomes apart: 2 when it made the key, 1 when the key was already
// there.
TEST_F(RegistryHelpersTest, KeyHolderReportsOpenedCreatedAndOwnsItsStrings) {
    CRegKey key;
    EXPECT_EQ(key.OpenOrCreate(HKEY_LOCAL_MACHINE, kKey), 2);
    EXPECT_EQ(key.OpenOrCreate(HKEY_LOCAL_MACHINE, kKey), 1);
    EXPECT_EQ(key.SetString(kName, u"Hello"), ERROR_SUCCESS);
    // Written as "Value" and asked for as "VALUE": value names match without regard to case.
    WCHAR* text = key.QueryString(u"VALUE");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"Hello");
    // QueryString returns a new array that the caller owns, so it is released with delete[]; for a
    // missing value it returns null.
    delete[] text;
    EXPECT_EQ(key.QueryString(u"Missing"), nullptr);
    DWORD value = 5;
    // A value of another type gives 1 and a missing one gives the system's error code. Neither
    // touches the output, which is still 5 below.
    EXPECT_EQ(key.QueryDWORD(kName, &value), 1);  // a string, not a DWORD
    EXPECT_EQ(key.QueryDWORD(u"Missing", &value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 5u);
    // Close also clears the handle, so a later write fails with ERROR_INVALID_HANDLE.
    key.Close();
    EXPECT_EQ(key.Handle(), nullptr);
    EXPECT_EQ(key.SetString(kName, u"x"), ERROR_INVALID_HANDLE);
}

// TRUE writes five named priorities under the key and FALSE removes the key itself, not just its
// values.
TEST_F(RegistryHelpersTest, ThreadPrioritySwitch) {
    const WCHAR kPriorityKey[] = u"SOFTWARE\\Microsoft\\DirectShow\\ThreadPriority";
    HKEY key = nullptr;
    SetDirectShowThreadPriority(FALSE);  // nothing there: changes nothing
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPriorityKey, 0, 0, &key), ERROR_FILE_NOT_FOUND);

    SetDirectShowThreadPriority(TRUE);
    struct Expected {
        const WCHAR* name;
        DWORD priority;
    };
    // AboveNormal and Video share 250; the other three numbers differ.
    const Expected kExpected[] = {{u"Highest", 249},
                                  {u"AboveNormal", 250},
                                  {u"Normal", 251},
                                  {u"BelowNormal", 252},
                                  {u"Video", 250}};
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string(e.name, e.name + std::char_traits<char16_t>::length(e.name)));
        // The default 0 is none of the expected priorities, so a missing value fails here.
        EXPECT_EQ(RegGetDwordValue(HKEY_LOCAL_MACHINE, kPriorityKey, e.name, 0), e.priority);
    }
    SetDirectShowThreadPriority(FALSE);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPriorityKey, 0, 0, &key), ERROR_FILE_NOT_FOUND);
    // The parents stay.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\DirectShow", 0, 0, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A plain TEST, without the fixture, because this one must run with no device root set up for it.
TEST(RegistryHelpersWithoutDevice, KeyThatCannotBeOpenedLeavesOutputsAlone) {
    // The environment is shared by the whole process, so the old values are saved here and put
    // back at the end for the tests that follow.
    std::string oldRoot = nemar::DeviceRoot();
    std::string oldHost = nemar::HostSocketPath();
    nemar::SetDeviceEnvironment("", "");
    DWORD value = 77;
    // -1 means that the key could not be opened; 0 would mean that the reader had succeeded, with
    // a stored value or with the default.
    EXPECT_EQ(RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kKey, kName, &value, 5), -1);
    EXPECT_EQ(value, 77u);
    // The result is the empty string, not the default that was passed in.
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, kName, u"default"), u"");
    EXPECT_FALSE(RegReadDWORD(HKEY_LOCAL_MACHINE, kKey, kName, &value));
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, kKey, kName));
    // This reader differs: it gives its default even when the key cannot be opened.
    EXPECT_EQ(RegGetDwordValue(HKEY_LOCAL_MACHINE, kKey, kName, 3), 3u);
    EXPECT_FALSE(RegSetDwordValue(HKEY_LOCAL_MACHINE, kKey, kName, 3));
    EXPECT_EQ(RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kKey, kName, 1), ERROR_NOT_READY);
    // Deletion counts a key that cannot be opened as done, as in the row for a missing key above.
    EXPECT_TRUE(DeleteRegistryValue(HKEY_LOCAL_MACHINE, kKey, kName));
    // The checks above are EXPECTs, so a failure among them still reaches this line.
    nemar::SetDeviceEnvironment(oldRoot, oldHost);
}

}  // namespace
