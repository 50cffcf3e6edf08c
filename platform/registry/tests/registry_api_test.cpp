// The Win32 registry calls on a fresh device root: names, types and bytes, buffer rules,
// deletion, enumeration, handles, and sharing between processes.
#include <nemar/testing/temp_device_root.h>
#include <nemar/device_env.h>
#include <nemar/utf.h>
#include <winerror.h>
#include <winreg.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nemar::testing::TempDeviceRoot;

// An open key that closes itself.
class Key {
public:
    Key() = default;
    // Takes over the handle: the destructor closes it, so the caller must not.
    explicit Key(HKEY key) : m_key(key) {}
    // A key that was never opened, or whose opening failed and left the handle null, closes
    // nothing. The result of the close is ignored, so a handle that has become invalid does no
    // harm here.
    ~Key() {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // For the out parameter of the create and open calls. It does not close a handle already held,
    // so use it on an empty Key.
    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }
    // Lets a Key be passed wherever the registry calls take an HKEY; the Key stays the owner.
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Opens the key if it exists and creates it, with its missing parents, if not. Pass a disposition
// to learn which of the two happened.
LONG Create(HKEY root, const char16_t* path, Key* key, DWORD* disposition = nullptr) {
    return RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key->Out(),
                           disposition);
}

// Never creates: a missing key gives ERROR_FILE_NOT_FOUND and leaves the Key empty.
LONG Open(HKEY root, const char16_t* path, Key* key) {
    return RegOpenKeyExW(root, path, 0, KEY_READ, key->Out());
}

// Stores exactly the bytes given. No terminator is added for string types, which the tests on
// terminators rely on.
LONG SetBytes(HKEY key, const char16_t* name, DWORD type, const std::string& bytes) {
    return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
}

LONG SetDword(HKEY key, const char16_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}

// UTF-16LE bytes of a text, with no terminator unless the text holds one.
std::string Utf16Bytes(std::u16string_view text) {
    std::string bytes;
    // Low byte first, whatever the host's own order: u'é' (0x00E9) gives E9 00.
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Reads a value whole: probes its size, then reads into a buffer of exactly that size.
LONG ReadValue(HKEY key, const char16_t* name, DWORD* type, std::string* bytes) {
    DWORD size = 0;
    // A null buffer with a size pointer is a probe: it succeeds and reports the bytes needed,
    // including a terminator that the read will add.
    LONG rc = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
    if (rc != ERROR_SUCCESS)
        return rc;
    // The filler is not zero, so a byte that the read failed to write cannot pass for a
    // terminator.
    bytes->assign(size, '\x55');
    rc = RegQueryValueExW(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes->data()), &size);
    // Cuts the result to the size the second call reports, so a difference from the probed size
    // shows up in the caller's comparison.
    bytes->resize(size);
    return rc;
}

// A new fixture is built for each test, so the keys one test creates are not there for the next.
class RegistryApiTest : public ::testing::Test {
protected:
    TempDeviceRoot m_root;
};

// Follows one key through create, create again and open, then checks that the value written
// through the first handle is read through another.
TEST_F(RegistryApiTest, CreateReportsDispositionAndOpenFindsTheKey) {
    Key created, again, opened;
    DWORD disposition = 0;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", &created, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    ASSERT_EQ(SetDword(created, u"LCD Brightness", 8), ERROR_SUCCESS);

    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", &opened), ERROR_SUCCESS);
    DWORD value = 0, type = 0, size = sizeof(value);
    ASSERT_EQ(RegQueryValueExW(opened, u"LCD Brightness", nullptr, &type,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 8u);

    // The parents were created on the way and the roots are separate trees.
    Key parent, other;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"NEMAR", &parent), ERROR_SUCCESS);
    // The same path under another root must not be found.
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"NEMAR", &other), ERROR_FILE_NOT_FOUND);
    // A failed open must leave the handle null, or the Key would later close something it does not
    // own.
    EXPECT_EQ(other.Get(), nullptr);
}

TEST_F(RegistryApiTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    struct Case {
        const char16_t* written;
        const char16_t* read;
    };
    // The last three pairs need case folding beyond ASCII: Latin with an umlaut, Greek and
    // Cyrillic.
    const Case kCases[] = {
        {u"SOUND", u"Sound"}, {u"Builtin", u"BuiltIn"}, {u"ÄPFEL", u"äpfel"},
        {u"ΣΟΦΙΑ", u"σοφια"}, {u"ДИСПЛЕЙ", u"дисплей"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.written));
        std::u16string writtenPath = std::u16string(u"Test\\") + c.written;
        std::u16string readPath = std::u16string(u"TEST\\") + c.read;
        Key writer, reader;
        DWORD disposition = 0;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, writtenPath.c_str(), &writer), ERROR_SUCCESS);
        ASSERT_EQ(SetDword(writer, c.written, 7), ERROR_SUCCESS);
        // Create through the other spelling is the stricter check: if the names did not match, it
        // would quietly make a second key and report REG_CREATED_NEW_KEY.
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, readPath.c_str(), &reader, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
        DWORD value = 0, size = 4;
        EXPECT_EQ(RegQueryValueExW(reader, c.read, nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(value, 7u);
        // Writing under the other spelling replaces the value and keeps the first name.
        ASSERT_EQ(SetDword(reader, c.read, 9), ERROR_SUCCESS);
        WCHAR name[64];
        // On input the length is the buffer's room in characters with the terminator; on return it
        // is the length of the name without it.
        DWORD nameLength = 64;
        ASSERT_EQ(RegEnumValueW(reader, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(name, nameLength), c.written);
        // Had the second write made a value of its own, it would be found at index 1.
        EXPECT_EQ(RegEnumValueW(reader, 1, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
                  ERROR_NO_MORE_ITEMS);
    }
    // Key names keep their first spelling too.
    Key test;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"test", &test), ERROR_SUCCESS);
    WCHAR name[64];
    DWORD nameLength = 64;
    ASSERT_EQ(RegEnumKeyExW(test, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // "SOUND" was created first, but sub-keys are listed in case-folded order, where "builtin"
    // comes first.
    EXPECT_EQ(std::u16string(name, nameLength), u"Builtin");
}

// Bytes must come back untouched whatever the type says about them: a REG_DWORD of two bytes stays
// two bytes long, and an unknown type number is kept.
TEST_F(RegistryApiTest, ValuesKeepTheirExactBytesAndType) {
    struct Case {
        const char* label;
        DWORD type;
        std::string bytes;
    };
    // The lengths are spelled out because the literals contain zeros, at which a plain C string
    // would end. The string rows already carry their terminators, two for REG_MULTI_SZ, so the
    // read adds nothing to them.
    const Case kCases[] = {
        {"dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
        {"short dword", REG_DWORD, std::string("\x01\x02", 2)},
        {"big-endian dword", REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x01\x00", 4)},
        {"qword", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"binary with zeros", REG_BINARY, std::string("\x00\xFF\x00\x7F\x80", 5)},
        {"empty binary", REG_BINARY, std::string()},
        {"none", REG_NONE, std::string("\x01", 1)},
        {"terminated string", REG_SZ, Utf16Bytes(std::u16string(u"héllo\0", 6))},
        {"expand string", REG_EXPAND_SZ, Utf16Bytes(std::u16string(u"%ROOT%\\a\0", 9))},
        {"multi string", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0bc\0\0", 6))},
        {"unknown type", 0x1234, std::string("xyz")},
    };
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Types", &key), ERROR_SUCCESS);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        // All rows write the same name, so each also replaces the type and length of the row
        // before: after the five-byte binary, for instance, the empty one must leave no old bytes.
        ASSERT_EQ(SetBytes(key, u"v", c.type, c.bytes), ERROR_SUCCESS);
        DWORD type = 0;
        std::string read;
        ASSERT_EQ(ReadValue(key, u"v", &type, &read), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(read, c.bytes);
    }
}

// Goes through the combinations of buffer and size pointer that a caller may pass, all on one
// value of 28 bytes.
TEST_F(RegistryApiTest, ProbeAndShortBufferReportTheSizeNeeded) {
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Probe", &key), ERROR_SUCCESS);
    std::string text = Utf16Bytes(std::u16string(u"WATERDROP.wav\0", 14));  // 28 bytes
    ASSERT_EQ(SetBytes(key, u"Path", REG_SZ, text), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(size, 28u);
    // Type only: neither buffer nor size.
    type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"PATH", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));

    BYTE small[10];
    // A known pattern, to show below that a read that does not fit copies nothing, not even the
    // part that would fit.
    std::memset(small, 0xAB, sizeof(small));
    size = sizeof(small);
    // The size goes in as 10 and comes back as 28, so a caller can allocate and try again.
    EXPECT_EQ(RegQueryValueExW(key, u"Path", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 28u);
    for (BYTE b : small)
        EXPECT_EQ(b, 0xAB);  // untouched

    // A buffer without a size is refused, since the call cannot know how much room there is.
    EXPECT_EQ(RegQueryValueExW(key, u"Path", nullptr, &type, small, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

// The stored bytes stay as the writer left them; a read adds the missing terminator when the
// buffer has room for it.
TEST_F(RegistryApiTest, StringsComeBackTerminatedWhenTheWriterLeftItOut) {
    struct Case {
        const char* label;
        DWORD type;
        std::string written;
        std::string expected;  // what a read into a buffer of the probed size gives
    };
    // Utf16Bytes(u"abc") has no terminator, as the view stops before the literal's own. The odd
    // row is padded to whole characters first: a, 0, b becomes 4 bytes, and the terminator makes
    // 6. A multi-string ends in two NULs, so "a\0b" gains two and "a\0b\0" gains one. Binary data
    // gains nothing.
    const Case kCases[] = {
        {"sz without terminator", REG_SZ, Utf16Bytes(u"abc"),
         Utf16Bytes(std::u16string(u"abc\0", 4))},
        {"sz with terminator", REG_SZ, Utf16Bytes(std::u16string(u"abc\0", 4)),
         Utf16Bytes(std::u16string(u"abc\0", 4))},
        {"empty sz", REG_SZ, std::string(), std::string(2, '\0')},
        {"odd byte count", REG_SZ, std::string("a\0b", 3), std::string("a\0b\0\0\0", 6)},
        {"expand sz", REG_EXPAND_SZ, Utf16Bytes(u"%x%"), Utf16Bytes(std::u16string(u"%x%\0", 4))},
        {"multi sz without any terminator", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b", 3)),
         Utf16Bytes(std::u16string(u"a\0b\0\0", 5))},
        {"multi sz missing the last", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 4)),
         Utf16Bytes(std::u16string(u"a\0b\0\0", 5))},
        {"binary stays as written", REG_BINARY, Utf16Bytes(u"abc"), Utf16Bytes(u"abc")},
    };
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Terminators", &key), ERROR_SUCCESS);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(SetBytes(key, u"s", c.type, c.written), ERROR_SUCCESS);
        DWORD type = 0;
        std::string read;
        ASSERT_EQ(ReadValue(key, u"s", &type, &read), ERROR_SUCCESS);
        EXPECT_EQ(read, c.expected);

        // A buffer that holds the stored bytes but not the terminator still succeeds.
        std::string exact(c.written.size() + 1, '\x55');
        // Offers room for the stored bytes only. For "abc" that is 6, while the probe asked for 8:
        // the call must still succeed, without the terminator, rather than report ERROR_MORE_DATA.
        DWORD size = static_cast<DWORD>(c.written.size());
        ASSERT_EQ(RegQueryValueExW(key, u"s", nullptr, &type, reinterpret_cast<BYTE*>(exact.data()),
                                   &size),
                  ERROR_SUCCESS);
        // Compares as many bytes as the call reports. For the empty string written without a
        // terminator that is none, so there the return code is the check.
        EXPECT_EQ(exact.substr(0, size), c.written.substr(0, size));
    }
}

// Deletes NEMAR\CONFIG and checks both sides: the key and its descendants are gone, and its parent
// and its siblings keep their values.
TEST_F(RegistryApiTest, DeleteKeyRemovesTheWholeSubtreeOnly) {
    const char16_t* kInside[] = {u"NEMAR\\CONFIG", u"NEMAR\\CONFIG\\DISPLAY",
                                 u"NEMAR\\CONFIG\\FONT\\Reset"};
    // Chosen to be close to the deleted path: CONFIGX begins with the same letters and CONFIF
    // sorts just before it, so a deletion by bare prefix or with a wrong range would take one of
    // them along.
    const char16_t* kOutside[] = {u"NEMAR", u"NEMAR\\CONFIGX", u"NEMAR\\CONFIF", u"NEMAR\\OEM"};
    for (const char16_t* path : kInside) {
        Key key;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, path, &key), ERROR_SUCCESS);
        // Keys inside get the value 1 and keys outside get 2, so the later read also shows that a
        // surviving key kept its own value.
        ASSERT_EQ(SetDword(key, u"v", 1), ERROR_SUCCESS);
    }
    for (const char16_t* path : kOutside) {
        Key key;
        ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, path, &key), ERROR_SUCCESS);
        ASSERT_EQ(SetDword(key, u"v", 2), ERROR_SUCCESS);
    }
    // Deleting ignores case as well: the keys were created in upper case.
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"nemar\\config"), ERROR_SUCCESS);
    for (const char16_t* path : kInside) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(path));
        Key key;
        EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, path, &key), ERROR_FILE_NOT_FOUND);
    }
    for (const char16_t* path : kOutside) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(path));
        Key key;
        ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, path, &key), ERROR_SUCCESS);
        DWORD value = 0, size = 4;
        EXPECT_EQ(
            RegQueryValueExW(key, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(value, 2u);
    }
    // A re-created key starts empty.
    Key again;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", &again), ERROR_SUCCESS);
    DWORD size = 0;
    // The value 1 written before the deletion must not come back with the path.
    EXPECT_EQ(RegQueryValueExW(again, u"v", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"NEMAR\\Missing"), ERROR_FILE_NOT_FOUND);
    // An empty path means the root itself, which cannot be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""), ERROR_ACCESS_DENIED);
}

// A handle stands for the key it was opened on, not for the path. After the deletion, calls
// through the old handles must fail, even though a key of the same name exists again.
TEST_F(RegistryApiTest, HandlesOfADeletedKeyFailWithKeyDeleted) {
    Key parent, child;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Gone", &parent), ERROR_SUCCESS);
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Gone\\Child", &child), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(child, u"v", 1), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Gone"), ERROR_SUCCESS);
    // Re-creating the path does not revive the old handles.
    Key again;
    // Creating the child creates its parent "Gone" anew as well, so the paths of both old handles
    // exist again.
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Gone\\Child", &again), ERROR_SUCCESS);

    DWORD value = 0, size = 4;
    WCHAR name[16];
    DWORD nameLength = 16;
    Key sub;
    EXPECT_EQ(
        RegQueryValueExW(child, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_KEY_DELETED);
    EXPECT_EQ(SetDword(child, u"v", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValueW(child, u"v"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValueW(child, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExW(child, u"x", 0, nullptr, 0, 0, nullptr, sub.Out(), nullptr),
              ERROR_KEY_DELETED);
    // "Other" never existed, so this also shows that the deleted handle is noticed before the
    // sub-key is looked up: the answer is not ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegOpenKeyExW(parent, u"Other", 0, 0, sub.Out()), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKeyW(parent, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    // A null sub-key means the handle's own key. The old handle must not reach the key that has
    // been created again at its path.
    EXPECT_EQ(RegDeleteKeyW(child, nullptr), ERROR_KEY_DELETED);
}

TEST_F(RegistryApiTest, EnumerationOrderAndEnd) {
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Enum", &key), ERROR_SUCCESS);
    // Created out of order and in mixed case. A plain comparison of character codes would list
    // "audio" last, after "Video"; with case folded it comes first.
    for (const char16_t* sub : {u"Video", u"audio", u"Image", u"DISPLAY"}) {
        Key child;
        ASSERT_EQ(Create(key, sub, &child), ERROR_SUCCESS);
    }
    Key grandchild;
    // Must appear neither in the list nor in the count of sub-keys, which cover direct children.
    ASSERT_EQ(Create(key, u"audio\\Deep", &grandchild), ERROR_SUCCESS);
    for (const char16_t* value : {u"Zeta", u"alpha", u"Mid"})
        ASSERT_EQ(SetDword(key, value, 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"ALPHA", 2), ERROR_SUCCESS);  // rewriting keeps the place

    // Sub-keys in case-folded order, values in the order they were first written.
    const std::u16string kKeys[] = {u"audio", u"DISPLAY", u"Image", u"Video"};
    const std::u16string kValues[] = {u"Zeta", u"alpha", u"Mid"};
    WCHAR name[32];
    DWORD index = 0;
    for (const std::u16string& expected : kKeys) {
        // Set again for each call, because the call overwrites it with the length of the name it
        // returned.
        DWORD length = 32;
        ASSERT_EQ(RegEnumKeyExW(key, index++, name, &length, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(name, length), expected);
    }
    DWORD length = 32;
    // The index is now one past the last sub-key, which is how a caller learns to stop.
    EXPECT_EQ(RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    index = 0;
    for (const std::u16string& expected : kValues) {
        length = 32;
        DWORD type = 0;
        ASSERT_EQ(RegEnumValueW(key, index++, name, &length, nullptr, &type, nullptr, nullptr),
                  ERROR_SUCCESS);
        // "alpha" keeps its second place and its spelling although it was written again as
        // "ALPHA".
        EXPECT_EQ(std::u16string(name, length), expected);
        EXPECT_EQ(type, DWORD(REG_DWORD));
    }
    length = 32;
    EXPECT_EQ(RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    // A name buffer without room for the terminator.
    length = 5;  // "audio" needs 6
    // Index 0 is "audio". Its five letters alone would fit, but the room must include the
    // terminator.
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);

    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValue = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr,
                               &values, &maxValueName, &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 4u);
    // The longest names are counted in characters without the terminator, so a caller adds one for
    // its buffer. The longest value, checked last, is in bytes.
    EXPECT_EQ(maxSubKey, 7u);  // "DISPLAY"
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(maxValueName, 5u);  // "alpha"
    EXPECT_EQ(maxValue, 4u);
}

// Leading, doubled and trailing backslashes do not change which key a path names. The rest goes
// through the limits and null arguments of the calls.
TEST_F(RegistryApiTest, PathsTolerateExtraBackslashesAndRejectsBadArguments) {
    Key a, b;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"\\Software\\Microsoft\\Shell\\OnTop", &a),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(a, u"Default", 1), ERROR_SUCCESS);
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Software\\\\Microsoft\\Shell\\OnTop\\", &b),
              ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(
        RegQueryValueExW(b, u"Default", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);

    Key self;
    // A null path opens the key of the handle itself.
    ASSERT_EQ(Open(a, nullptr, &self), ERROR_SUCCESS);  // a second handle to the same key
    // The handles differ, so closing one leaves the other usable.
    EXPECT_NE(self.Get(), a.Get());

    std::u16string tooLong(256, u'k');
    Key bad;
    // One part of a path may have at most 255 characters: 256 are refused here and 255 accepted on
    // the next line. The refused call left the Key empty, so it can be used again.
    EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, tooLong.c_str(), &bad), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, std::u16string(255, u'k').c_str(), &bad), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"x", 0, 0, nullptr), ERROR_INVALID_PARAMETER);
    // Null data is an error when the size says there are bytes, and fine when the size is 0, as
    // the next line shows: that stores an empty value.
    EXPECT_EQ(RegSetValueExW(a, u"v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(a, u"empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(a, u"Missing"), ERROR_FILE_NOT_FOUND);
}

// Handles are checked on use: one that is closed, made up or from before a change of the device
// environment gives ERROR_INVALID_HANDLE.
TEST_F(RegistryApiTest, HandlesStayWithinTheirLifeAndDevice) {
    // A plain HKEY rather than a Key, because the test closes it by hand and then goes on using
    // it.
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Life", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"v", 5), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, u"v", 6), ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds and changes nothing: it is used again below.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(reinterpret_cast<HKEY>(std::uintptr_t{0x1234}), u"v", 1),
              ERROR_INVALID_HANDLE);

    // Pointed at the same device again: a new connection sees what was written, and handles
    // from before do not carry over.
    Key old;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Life", &old), ERROR_SUCCESS);
    // The path is the same as before, so it is the call itself that ends the old handles, not a
    // change of device.
    nemar::SetDeviceEnvironment(m_root.Path(), "");
    Key reopened;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Life", &reopened), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(
        RegQueryValueExW(reopened, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    // The key still exists and was just read through a new handle, so the error is about the
    // handle: not ERROR_KEY_DELETED, and not a missing value.
    EXPECT_EQ(RegQueryValueExW(old, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

// Uses no fixture, because a TempDeviceRoot would supply the very root that has to be missing
// here.
TEST(RegistryWithoutDevice, CallsFailWithNotReady) {
    // The device environment belongs to the whole process, so it is saved here and put back at the
    // end for the tests that run later.
    std::string oldRoot = nemar::DeviceRoot();
    std::string oldHost = nemar::HostSocketPath();
    // One case with no root set and one with a root whose directory does not exist.
    const std::string kRoots[] = {"", "/nonexistent/nemar-root"};
    for (const std::string& root : kRoots) {
        SCOPED_TRACE(root);
        nemar::SetDeviceEnvironment(root, "");
        HKEY key = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_NOT_READY);
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, 0, &key), ERROR_NOT_READY);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(HKEY_LOCAL_MACHINE, u"v", nullptr, nullptr, nullptr, &size),
                  ERROR_NOT_READY);
    }
    // The expectations above do not leave the function when they fail, so this line is reached
    // either way.
    nemar::SetDeviceEnvironment(oldRoot, oldHost);
}

// A database that cannot be read must be reported and kept as it is. Starting over with an empty
// one would destroy what might still be recovered.
TEST_F(RegistryApiTest, ACorruptDatabaseGivesAnErrorAndIsLeftAlone) {
    // A file of x's does not begin with the header SQLite requires.
    const std::string kGarbage(4096, 'x');
    {
        // The inner block closes the stream, so the bytes are in the file before the registry
        // opens it.
        std::ofstream out(m_root.DatabasePath(), std::ios::binary);
        out << kGarbage;
    }
    nemar::SetDeviceEnvironment(m_root.Path(), "");  // drop any connection opened before
    Key key;
    // Even create, which makes missing keys, must not replace the database.
    EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, u"A", &key), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"A", &key), ERROR_REGISTRY_CORRUPT);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(HKEY_LOCAL_MACHINE, u"v", nullptr, nullptr, nullptr, &size),
              ERROR_REGISTRY_CORRUPT);
    std::ifstream in(m_root.DatabasePath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // Compared byte for byte after the failed calls, so a repair or a rewritten header would show.
    EXPECT_EQ(content.str(), kGarbage);
}

TEST_F(RegistryApiTest, AValueWrittenByOneProcessIsReadByAnother) {
    // The parent has the registry open before the fork and has just read what the child will
    // change; the child must not use the parent's connection, and its writes must reach the
    // parent's next reads.
    Key key, sub;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Shared", &key), ERROR_SUCCESS);
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, u"Shared\\Sub", &sub), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"Counter", 1), ERROR_SUCCESS);
    // This read matters: a value the parent's connection had cached here would come back as 1 at
    // the end.
    DWORD before = 0, beforeSize = 4;
    ASSERT_EQ(RegQueryValueExW(key, u"Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&before),
                               &beforeSize),
              ERROR_SUCCESS);
    ASSERT_EQ(before, 1u);
    // Looks up the sub-key just before the child deletes it, for the same reason.
    Key probe;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Shared\\Sub", &probe), ERROR_SUCCESS);

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child avoids gtest's assertions, since a failure recorded in its copy of the process
        // would never reach the parent. It reports through its exit status, which becomes 0 only
        // if each call in the chain succeeds.
        HKEY mine = nullptr;
        int status = 1;
        DWORD value = 0, size = 4;
        // The child opens its own handle, and by another spelling than the parent used.
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SHARED", 0, nullptr, 0, 0, nullptr, &mine,
                            nullptr) == ERROR_SUCCESS &&
            RegQueryValueExW(mine, u"counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            value == 1 && SetDword(mine, u"Counter", 2) == ERROR_SUCCESS &&
            SetBytes(mine, u"From", REG_SZ, Utf16Bytes(std::u16string(u"child\0", 6))) ==
                ERROR_SUCCESS &&
            RegDeleteKeyW(mine, u"Sub") == ERROR_SUCCESS && RegCloseKey(mine) == ERROR_SUCCESS)
            status = 0;
        // Leaves without running exit handlers or flushing output buffers, which the child
        // inherited from the parent and which are the parent's to run.
        _exit(status);
    }
    int status = -1;
    // Waiting for the child to end also orders the test: its writes are finished before the parent
    // reads.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a crash of the child from a failed call, which ends in status 1.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    DWORD value = 0, size = 4;
    ASSERT_EQ(
        RegQueryValueExW(key, u"Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    // Read through the handle opened before the fork, which must stay valid and see the new value.
    EXPECT_EQ(value, 2u);
    DWORD type = 0;
    std::string from;
    ASSERT_EQ(ReadValue(key, u"From", &type, &from), ERROR_SUCCESS);
    EXPECT_EQ(from, Utf16Bytes(std::u16string(u"child\0", 6)));
    Key gone;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Shared\\Sub", &gone), ERROR_FILE_NOT_FOUND);
    // The deletion was made by another process, yet the parent's open handle must report it, just
    // as after a deletion of its own.
    EXPECT_EQ(RegQueryValueExW(sub, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
}

TEST_F(RegistryApiTest, ThreadsShareTheRegistry) {
    // Each thread writes and reads back its own value while the others do the same.
    constexpr int kThreads = 4;
    // Four threads with 200 rounds each give 800 rounds of create, write and read on one key.
    constexpr DWORD kRounds = 200;
    std::vector<std::thread> threads;
    // One slot per thread, all made before the threads start, so no two threads write to the same
    // element and no lock is needed.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it. The vector can be
        // captured by reference, since the threads are joined before it goes away.
        threads.emplace_back([t, &failures] {
            // Gives Thread0 to Thread3: the key is shared, the values are not, so a thread must
            // always read back the round it has just written.
            std::u16string name = u"Thread" + std::u16string(1, char16_t(u'0' + t));
            for (DWORD round = 1; round <= kRounds; ++round) {
                HKEY key = nullptr;
                DWORD value = 0, size = 4;
                // The conditions are tested in order and stop at the first failure, so a round
                // adds at most one to the thread's count.
                if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Threads", 0, nullptr, 0, 0, nullptr, &key,
                                    nullptr) != ERROR_SUCCESS ||
                    SetDword(key, name.c_str(), round) != ERROR_SUCCESS ||
                    RegQueryValueExW(key, name.c_str(), nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
                    value != round)
                    ++failures[t];
                RegCloseKey(key);
            }
        });
    }
    // The counts may be read only after the joins, when no thread can still be writing them.
    for (std::thread& thread : threads)
        thread.join();
    // Comparing the whole vector shows in the failure message which thread failed and how often.
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

}  // namespace
