// REGEDIT4 import and export, and devicectl's text access: what a text leaves in the registry,
// that a bad text leaves nothing, and that an export imports back to the same bytes.
#include <nemar/testing/temp_device_root.h>
#include <nemar/device_registry.h>
#include <winerror.h>
#include <winreg.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nemar::testing::TempDeviceRoot;

// One expected value: its printable form, or "" when it must not exist.
struct Check {
    // Key path in UTF-8 that starts with a root name such as HKLM or HKCU; ExpectValues hands it
    // to RegGetText as it stands.
    const char* path;
    // An empty name stands for the key's default value, the one a text writes as @.
    const char* name;
    // An empty string value does not clash with the "must not exist" mark, because it prints as
    // two quote characters.
    std::string printable;
};

// Reads the values back through RegGetText, so the comparison covers type and bytes together: a
// REG_SZ prints in quotes, a REG_DWORD as dword: and other types as hex. The expectations are
// non-fatal, so one wrong value does not hide the rows after it.
void ExpectValues(const std::vector<Check>& checks) {
    for (const Check& check : checks) {
        SCOPED_TRACE(std::string(check.path) + " / " + check.name);
        std::string printable;
        DWORD rc = nemar::RegGetText(check.path, check.name, &printable);
        if (check.printable.empty()) {
            // The casts give both sides of the comparison the type DWORD, which is what the nemar
            // text functions return.
            EXPECT_EQ(rc, DWORD(ERROR_FILE_NOT_FOUND));
        } else {
            EXPECT_EQ(rc, DWORD(ERROR_SUCCESS));
            EXPECT_EQ(printable, check.printable);
        }
    }
}

// Tells whether the key itself is there, which a value check cannot: RegGetText gives
// ERROR_FILE_NOT_FOUND for a missing value in an existing key as well. Any failure to open counts
// as absent.
bool KeyExists(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// gtest builds a new fixture object for each test, so m_root lives for one test body. Rows inside
// one test share that registry, and the tables below have to allow for it.
class RegImportTest : public ::testing::Test {
protected:
    TempDeviceRoot m_root;
};

// Imports the texts one after another into the same registry. The rows use separate keys, A to E,
// so no row can pass on what an earlier one left behind.
TEST_F(RegImportTest, TextsLeaveTheirValues) {
    struct Case {
        const char* label;
        // The whole text as a file would hold it. C++ escaping comes on top of the format's own:
        // four backslashes in the source are two in the text and one in the stored string.
        std::string text;
        std::vector<Check> checks;
    };
    // The rows also pin down what the parser tolerates: long and short root names, dword:7 for
    // 00000007, a one-digit hex byte (7 prints as 07), and upper-case digits, which print in lower
    // case. A semicolon inside quotes belongs to the string, while outside them it starts a
    // comment even directly after the data, as in dword:00000001;x. Deleting a value or key that
    // was never there is not an error.
    const Case kCases[] = {
        {"strings and escapes",
         "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"Path\"=\"\\\\Program Files\\\\x.wav\"\n"
         "\"Quote\"=\"say \\\"hi\\\"\"\n\"Empty\"=\"\"\n\"Wide\"=\"굴림 ＭＳ\"\n",
         {{"HKLM\\A", "Path", "\"\\\\Program Files\\\\x.wav\""},
          {"HKLM\\A", "quote", "\"say \\\"hi\\\"\""},
          {"HKLM\\A", "Empty", "\"\""},
          {"HKLM\\A", "Wide", "\"굴림 ＭＳ\""}}},
        {"default value and dwords",
         "REGEDIT4\n[HKLM\\B]\n@=\"def\"\n\"Low\"=dword:0000003c\n\"High\"=dword:FFFFFFFF\n"
         "\"Short\"=dword:7\n",
         {{"HKLM\\B", "", "\"def\""},
          {"HKLM\\B", "Low", "dword:0000003c"},
          {"HKLM\\B", "High", "dword:ffffffff"},
          {"HKLM\\B", "Short", "dword:00000007"}}},
        {"hex types",
         "REGEDIT4\n[HKEY_CURRENT_USER\\C]\n\"Bin\"=hex:00,ff,7\n\"None\"=hex(0):\n"
         "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\n"
         "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
         "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n",
         {{"HKCU\\C", "Bin", "hex:00,ff,07"},
          {"HKCU\\C", "None", "hex(0):"},
          {"HKCU\\C", "Expand", "hex(2):25,00,41,00,25,00,00,00"},
          {"HKCU\\C", "Multi", "hex(7):61,00,00,00,62,00,00,00,00,00"},
          {"HKCU\\C", "Q", "hex(b):01,00,00,00,00,00,00,00"}}},
        {"continuations, comments, CRLF and a byte-order mark",
         "\xEF\xBB\xBFREGEDIT4\r\n; a comment\r\n[HKLM\\D] \r\n  \"Bin\" = hex:01,02,\\\r\n"
         "    03,04 ; trailing\r\n\"S\"=\"a;b\" ; not part of it\r\n\"N\"=dword:00000001;x\r\n",
         {{"HKLM\\D", "Bin", "hex:01,02,03,04"},
          {"HKLM\\D", "S", "\"a;b\""},
          {"HKLM\\D", "N", "dword:00000001"}}},
        {"deleting values and subtrees",
         "REGEDIT4\n[HKLM\\E\\Keep]\n\"V\"=dword:1\n\"Gone\"=dword:2\n[HKLM\\E\\Drop\\Deep]\n"
         "\"V\"=dword:3\n[HKLM\\E\\Keep]\n\"Gone\"=-\n\"NeverThere\"=-\n[-HKLM\\E\\Drop]\n"
         "[-HKLM\\E\\NeverThere]\n",
         {{"HKLM\\E\\Keep", "V", "dword:00000001"},
          {"HKLM\\E\\Keep", "Gone", ""},
          {"HKLM\\E\\Drop\\Deep", "V", ""}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        std::string error;
        // Fatal, because the value checks mean nothing after a failed import; the message carries
        // the importer's own error text.
        ASSERT_EQ(nemar::ImportRegText(c.text, &error), DWORD(ERROR_SUCCESS)) << error;
        ExpectValues(c.checks);
    }
    // The row's check of Drop\Deep would also pass if the key had merely lost its value V, so the
    // key is looked up here.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"E\\Drop"));
}

// Checks three things for each bad text: the result code, the exact message with its line number,
// and that nothing of the text was applied.
TEST_F(RegImportTest, ABadTextChangesNothing) {
    // Each text would create HKLM\Partial first; the error comes later.
    const std::string kStart = "REGEDIT4\n[HKLM\\Partial]\n\"Ok\"=dword:1\n";
    struct Case {
        std::string text;
        // Compared as a whole, so a change to the wording or to the line count in the importer has
        // to be made here too.
        const char* error;
    };
    const Case kCases[] = {
        {"[HKLM\\Partial]\n\"Ok\"=dword:1\n", "line 1: missing REGEDIT4 header"},
        {"", "line 1: missing REGEDIT4 header"},
        {"REGEDIT5\n[HKLM\\Partial]\n", "line 1: missing REGEDIT4 header"},
        {kStart + "[HKEY_NOWHERE\\X]\n", "line 4: unknown root key"},
        {kStart + "[HKLM\\X\n", "line 4: key line without closing ]"},
        {kStart + "[-HKLM]\n", "line 4: a root key cannot be deleted"},
        {kStart + "\"D\"=dword:123456789\n", "line 4: bad dword"},
        {kStart + "\"D\"=dword:12g4\n", "line 4: bad dword"},
        {kStart + "\"D\"=dword:\n", "line 4: bad dword"},
        {kStart + "\"S\"=\"open\n", "line 4: bad string"},
        {kStart + "\"S\"=\"bad \\n escape\"\n", "line 4: bad string"},
        {kStart + "\"S\"=\"a\" junk\n", "line 4: unexpected text after the value"},
        {kStart + "\"H\"=hex:01,0g\n", "line 4: bad hex bytes"},
        {kStart + "\"H\"=hex:01,,02\n", "line 4: bad hex bytes"},
        {kStart + "\"H\"=hex:100\n", "line 4: bad hex bytes"},
        {kStart + "\"H\"=hex(zz):01\n", "line 4: bad hex type"},
        {kStart + "\"H\"=hex;01\n", "line 4: expected : after hex"},
        {kStart + "\"H\"=text\n", "line 4: unknown value data"},
        {kStart + "\"H\" dword:1\n", "line 4: expected ="},
        {kStart + "Name=dword:1\n", "line 4: bad value name"},
        {"REGEDIT4\n\"Orphan\"=dword:1\n", "line 2: value outside a key"},
        {kStart + "[-HKLM\\Partial]\n\"After\"=dword:1\n", "line 5: value outside a key"},
        {kStart + "\"H\"=hex:01,\\\n  02,\\\n  0x\n", "line 4: bad hex bytes"},
    };
    // The rows share one registry, so a row that did leave Partial behind would make the rows
    // after it fail as well.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(nemar::ImportRegText(c.text, &error), DWORD(ERROR_INVALID_DATA));
        EXPECT_EQ(error, c.error);
        // In the rows built on kStart the key line is valid and comes before the error, so a
        // missing key shows that the import is all or nothing rather than stopping halfway.
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"Partial"));
    }
}

// Exports a subtree, deletes it, imports the export and exports again. The two texts must be
// equal, so a value that lost its type, a terminator or an odd byte on the way would show.
TEST_F(RegImportTest, AnExportImportsBackToTheSameBytes) {
    // A default value, a name that needs escaping, non-ASCII text with a semicolon in it, and a
    // dword with its top bit set.
    ASSERT_EQ(nemar::ImportRegText("REGEDIT4\n[HKLM\\Round\\Trip]\n@=\"default\"\n"
                                   "\"Name with \\\"quotes\\\" and \\\\\"=\"ÄPFEL ;x\"\n"
                                   "\"D\"=dword:deadbeef\n"),
              DWORD(ERROR_SUCCESS));
    // Values that have no plain form: unterminated, inner NUL, odd sizes, long binary.
    std::string longBinary;
    // Builds "10,11,...,99,10,...": at i = 89 the number is 99 and at i = 90 it starts again at
    // 10. The numbers keep two digits, so they read as 100 hex bytes, "10" being the byte 0x10.
    for (int i = 0; i < 100; ++i)
        longBinary += (i ? "," : "") + std::to_string(10 + i % 90);
    ASSERT_EQ(nemar::RegSetFromText("HKLM\\Round\\Trip\\Sub", "Long", "binary", longBinary),
              DWORD(ERROR_SUCCESS));
    HKEY key = nullptr;
    // The values below go through the Win32 call, which takes raw bytes and any type number.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Round\\Trip", 0, 0, &key), ERROR_SUCCESS);
    // "ab" in UTF-16LE without a terminator, 4 bytes.
    const BYTE kUnterminated[] = {'a', 0, 'b', 0};
    // "a", a NUL, "b" and a final NUL: read as a plain string, it would end after the first
    // letter.
    const BYTE kInnerNul[] = {'a', 0, 0, 0, 'b', 0, 0, 0};
    // Three bytes are too few for a REG_DWORD; the same bytes serve for the value of an unknown
    // type.
    const BYTE kOdd[] = {1, 2, 3};
    ASSERT_EQ(RegSetValueExW(key, u"Unterminated", 0, REG_SZ, kUnterminated, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"InnerNul", 0, REG_SZ, kInnerNul, 8), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"OddDword", 0, REG_DWORD, kOdd, 3), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Custom", 0, 0x12345, kOdd, 3), ERROR_SUCCESS);
    RegCloseKey(key);

    std::string first;
    ASSERT_EQ(nemar::ExportRegText("HKLM\\Round", &first), DWORD(ERROR_SUCCESS));
    // The type number of REG_SZ is 1. The hex form keeps the missing terminator visible, where a
    // quoted string would look the same as a terminated one.
    EXPECT_NE(first.find("\"Unterminated\"=hex(1):61,00,62,00\n"), std::string::npos) << first;
    // Type 4 is REG_DWORD; with three bytes there is no number to print after dword:, so the bytes
    // are listed.
    EXPECT_NE(first.find("\"OddDword\"=hex(4):01,02,03\n"), std::string::npos) << first;
    // A wrapped line ends in a backslash and the next one starts with two spaces, the continuation
    // form the importer reads.
    EXPECT_NE(first.find("\\\n  "), std::string::npos) << "long binary is wrapped: " << first;

    // The subtree has to go first; otherwise a value the export had left out would still be in the
    // registry and the second export would look complete.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Round"), ERROR_SUCCESS);
    std::string error;
    ASSERT_EQ(nemar::ImportRegText(first, &error), DWORD(ERROR_SUCCESS)) << error;
    std::string second;
    ASSERT_EQ(nemar::ExportRegText("HKLM\\Round", &second), DWORD(ERROR_SUCCESS));
    // This also covers InnerNul and Custom, which have no search of their own above.
    EXPECT_EQ(second, first);
}

// Covers setting, reading and deleting single values by text. Unlike an import, which reports
// ERROR_INVALID_DATA, bad input here gives ERROR_INVALID_PARAMETER.
TEST_F(RegImportTest, TextAccessForTheDeviceTool) {
    struct Case {
        const char* type;
        const char* text;
        DWORD result;
        const char* printable;  // what RegGetText then gives; null when nothing was written
    };
    // Input is plain text without escapes, and the printable form adds them. 8705 is 0x2201;
    // 4294967295 is the largest dword, and one more is refused rather than wrapped to 0. In
    // multi_sz a newline separates the strings: "a\nb" becomes a, NUL, b, NUL, NUL, 10 bytes, and
    // the empty text becomes two NULs. The qword 0x100000000 is stored low byte first, so its
    // single 01 is the fifth byte.
    const Case kCases[] = {
        {"sz", "\\Program Files\\NemarApp", ERROR_SUCCESS, "\"\\\\Program Files\\\\NemarApp\""},
        {"sz", "", ERROR_SUCCESS, "\"\""},
        {"expand_sz", "%x%", ERROR_SUCCESS, "hex(2):25,00,78,00,25,00,00,00"},
        {"multi_sz", "a\nb", ERROR_SUCCESS, "hex(7):61,00,00,00,62,00,00,00,00,00"},
        {"multi_sz", "", ERROR_SUCCESS, "hex(7):00,00,00,00"},
        {"dword", "8705", ERROR_SUCCESS, "dword:00002201"},
        {"dword", "0x2503", ERROR_SUCCESS, "dword:00002503"},
        {"dword", "4294967295", ERROR_SUCCESS, "dword:ffffffff"},
        {"dword", "4294967296", ERROR_INVALID_PARAMETER, nullptr},
        {"dword", "-1", ERROR_INVALID_PARAMETER, nullptr},
        {"dword", "12abc", ERROR_INVALID_PARAMETER, nullptr},
        {"dword", "", ERROR_INVALID_PARAMETER, nullptr},
        {"qword", "0x100000000", ERROR_SUCCESS, "hex(b):00,00,00,00,01,00,00,00"},
        {"binary", "01,ff", ERROR_SUCCESS, "hex:01,ff"},
        {"binary", "zz", ERROR_INVALID_PARAMETER, nullptr},
        {"none", "", ERROR_SUCCESS, "hex(0):"},
        {"string", "x", ERROR_INVALID_PARAMETER, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        // Without a value name this deletes the key. Every row starts without one, so a refused
        // row cannot find the value of the row before it.
        nemar::RegDeleteFromText("HKEY_LOCAL_MACHINE\\Tool");  // absent on the first row
        EXPECT_EQ(nemar::RegSetFromText("HKEY_LOCAL_MACHINE\\Tool\\Key", "Value", c.type, c.text),
                  c.result);
        std::string printable;
        // Reads back with the root, the key and the value name in another case than they were
        // written in.
        DWORD got = nemar::RegGetText("hklm\\TOOL\\key", "value", &printable);
        if (c.printable) {
            EXPECT_EQ(got, DWORD(ERROR_SUCCESS));
            EXPECT_EQ(printable, c.printable);
        } else {
            EXPECT_EQ(got, DWORD(ERROR_FILE_NOT_FOUND));
        }
    }

    std::string printable;
    // An unknown root is a bad argument, not a missing key, and so is a path that starts without a
    // root, as in the next check.
    EXPECT_EQ(nemar::RegGetText("HKXX\\Tool", "Value", &printable), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(nemar::RegSetFromText("Tool\\Key", "Value", "sz", "x"),
              DWORD(ERROR_INVALID_PARAMETER));
    ASSERT_EQ(nemar::RegSetFromText("HKCU\\Tool\\Key", "Value", "sz", "x"), DWORD(ERROR_SUCCESS));
    // From here the order matters: a missing name is reported while the key exists, then the value
    // goes, then the key; the second deletion of the key finds nothing.
    EXPECT_EQ(nemar::RegDeleteFromText("HKCU\\Tool\\Key", "Missing"), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(nemar::RegDeleteFromText("HKCU\\Tool\\Key", "Value"), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(nemar::RegGetText("HKCU\\Tool\\Key", "Value", &printable),
              DWORD(ERROR_FILE_NOT_FOUND));
    // Tool still holds the sub-key Key, so this deletion has to take a subtree with it.
    EXPECT_EQ(nemar::RegDeleteFromText("HKCU\\Tool"), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(nemar::RegDeleteFromText("HKCU\\Tool"), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Tool\\Key"));
}

TEST_F(RegImportTest, EveryModelImportsWithItsProductId) {
    struct Model {
        const char* name;
        const char* idProduct;
    };
    // KnownModels is compared with this table as a list, so the order of the rows counts as well
    // as the names.
    const Model kModels[] = {
        {"K1", "dword:00002201"}, {"K1S", "dword:00002209"}, {"K1W", "dword:00002205"},
        {"K2", "dword:00002401"}, {"K3", "dword:00002301"},  {"K4", "dword:00002501"},
        {"K5", "dword:00002207"}, {"K6", "dword:00002503"},  {"K7", "dword:00002203"},
    };
    std::vector<std::string> expectedNames;
    for (const Model& model : kModels)
        expectedNames.push_back(model.name);
    EXPECT_EQ(nemar::KnownModels(), expectedNames);

    for (const Model& model : kModels) {
        SCOPED_TRACE(model.name);
        // Removes what the previous model left under Drivers, so a model that set no idProduct of
        // its own could not pass. On the first pass there may be nothing to delete, hence the
        // unchecked result.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Drivers");
        ASSERT_EQ(nemar::ImportModelRegistry(model.name, "en"), DWORD(ERROR_SUCCESS));
        // Only idProduct differs by model; the other values are the same for all of them. Times
        // are in hex here: b4 is 180 and 3c is 60.
        ExpectValues({
            {"HKLM\\Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", "idProduct",
             model.idProduct},
            {"HKLM\\Drivers\\Builtin\\VIZ_DSS", "NewLCDCDriver", "dword:00000001"},
            {"HKLM\\Drivers\\Builtin\\Pio", "OffType", "dword:00000001"},
            {"HKLM\\System\\CurrentControlSet\\Control\\Power\\TimeOuts", "BattUserIdle",
             "dword:000000b4"},
            {"HKCU\\ControlPanel\\Backlight", "BatteryTimeout", "dword:0000003c"},
            {"HKLM\\Software\\Microsoft\\Shell\\OnTop", "Default", "dword:00000001"},
            {"HKLM\\Software\\Microsoft\\Shell\\AutoHide", "Default", "dword:00000000"},
            {"HKLM\\NEMAR\\CONFIG\\INFO", "ProgramVersion", "\"0.00\""},
            {"HKLM\\NEMAR\\OEMSTRINGS", "OEMBuildDate", "\"20170308\""},
            {"HKLM\\Drivers\\Oriel\\CONFIG", "CODEC_BASE", "dword:86000000"},
            {"HKLM\\Drivers\\Corvus\\CONFIG", "VIRTUAL_OFFSET", "dword:40000000"},
        });
    }
}

// Imports one model in several locales on top of each other, without clearing between rows, so
// each import has to overwrite what the last one set: after "ja", for example, "ru" must bring the
// font weight back from 700 to 400.
TEST_F(RegImportTest, LocalesSetCodePageLanguageAndFont) {
    struct Case {
        const char* locale;
        const char* acp;
        const char* languageId;
        const char* language;
        const char* face;
        const char* weight;
    };
    // An empty locale gives the same values as "en", and "KO" shows that case does not matter. The
    // language id combines the two dwords checked below: sublanguage 1 shifted left by ten bits
    // plus language 0x12 gives 0412. The id and the code page are stored as strings, the language
    // as a number.
    const Case kCases[] = {
        {"en", "\"1252\"", "\"0409\"", "dword:00000009", "\"Tahoma\"", "dword:00000190"},
        {"", "\"1252\"", "\"0409\"", "dword:00000009", "\"Tahoma\"", "dword:00000190"},
        {"KO", "\"949\"", "\"0412\"", "dword:00000012", "\"굴림\"", "dword:000002bc"},
        {"ja", "\"932\"", "\"0411\"", "dword:00000011", "\"ＭＳ ゴシック\"", "dword:000002bc"},
        {"ru", "\"1251\"", "\"0419\"", "dword:00000019", "\"Tahoma\"", "dword:00000190"},
        {"he", "\"1255\"", "\"040D\"", "dword:0000000d", "\"Tahoma\"", "dword:00000190"},
        {"de", "\"1252\"", "\"0407\"", "dword:00000007", "\"Tahoma\"", "dword:00000190"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.locale);
        // The model name is accepted in lower case too.
        ASSERT_EQ(nemar::ImportModelRegistry("k1w", c.locale), DWORD(ERROR_SUCCESS));
        ExpectValues({
            {"HKLM\\System\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", c.acp},
            {"HKLM\\System\\CurrentControlSet\\Control\\Nls\\Language", "Default", c.languageId},
            {"HKLM\\NEMAR\\CONFIG\\DISPLAY", "language", c.language},
            {"HKLM\\NEMAR\\CONFIG\\DISPLAY", "sublanguage", "dword:00000001"},
            {"HKLM\\NEMAR\\CONFIG\\FONT\\Reset", "FaceName", c.face},
            {"HKLM\\NEMAR\\CONFIG\\FONT\\Reset", "Weight", c.weight},
        });
    }
    // Clears what the rows left, so that the check after the refused imports can show that none of
    // them wrote anything.
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"NEMAR"), ERROR_SUCCESS);
    EXPECT_EQ(nemar::ImportModelRegistry("K9", "en"), DWORD(ERROR_INVALID_PARAMETER));
    // "base" is refused like an unknown name: it is not among the models that can be imported.
    EXPECT_EQ(nemar::ImportModelRegistry("base", "en"), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(nemar::ImportModelRegistry("K1", "fr"), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"NEMAR"));
    // The list is sorted and in lower case, whatever spelling an import was given.
    EXPECT_EQ(nemar::KnownLocales(),
              (std::vector<std::string>{"de", "en", "he", "ja", "ko", "ru"}));
}

// A root laid by an older build lacks what the defaults gained since (here a filter's class
// and a display value): adding the missing defaults brings them back and keeps every value the
// device changed or added, in the model and locale it was laid with.
TEST_F(RegImportTest, AddingMissingDefaultsKeepsStoredValues) {
    ASSERT_EQ(nemar::ImportModelRegistry("K4", "ko"), DWORD(ERROR_SUCCESS));
    // Takes the sub-key InprocServer32 along with the class, and both are expected back below.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{68FFA979-21CD-45E4-81DA-8440C534DF7C}"),
              ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Drivers\\Builtin\\VIZ_DSS", 0, 0, &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueW(key, u"NewLCDCDriver"), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", 0, 0, &key),
              ERROR_SUCCESS);
    // Differs from the 0x12 that "ko" stores as language, so a default written over it would show.
    const DWORD kChanged = 3;
    ASSERT_EQ(RegSetValueExW(key, u"language", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&kChanged), sizeof(kChanged)),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Mine", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kChanged),
                             sizeof(kChanged)),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // Called with another model and locale than the root was laid with, to show that the stored
    // ones win: idProduct must stay 2501 (K4) rather than 2201 (K1), and the code page 949 rather
    // than 1252.
    ASSERT_EQ(nemar::AddMissingModelRegistry("K1", "en"), DWORD(ERROR_SUCCESS));
    ExpectValues({
        {"HKCR\\CLSID\\{68FFA979-21CD-45E4-81DA-8440C534DF7C}", "", "\"VIZ DEQ Filter\""},
        {"HKCR\\CLSID\\{68FFA979-21CD-45E4-81DA-8440C534DF7C}\\InprocServer32", "ThreadingModel",
         "\"Both\""},
        {"HKLM\\Drivers\\Builtin\\VIZ_DSS", "NewLCDCDriver", "dword:00000001"},
        {"HKLM\\Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", "idProduct", "dword:00002501"},
        {"HKLM\\System\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", "\"949\""},
        {"HKLM\\NEMAR\\CONFIG\\DISPLAY", "language", "dword:00000003"},
        {"HKLM\\NEMAR\\CONFIG\\DISPLAY", "Mine", "dword:00000003"},
    });
    // The model argument is still checked, even though the root already has a model of its own.
    EXPECT_EQ(nemar::AddMissingModelRegistry("K9", "en"), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
