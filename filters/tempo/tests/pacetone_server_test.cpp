// pacetone.dll as the players meet it: registered by its own DllRegisterServer in a device
// root, created by class id, and unregistered again; and exactly its five exports.
#include "media/tempo_pitch.h"

#include <nemar/com_ptr.h>
#include <nemar/testing/com_test_root.h>
#include <nemar/device_registry.h>
#include <streams.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using nemar::ComPtr;

// Loads a copy of the DLL from a per-test root and calls its exports by name, then judges the
// outcome through registry text and CoCreateInstance. SetUp copies and opens the module but does
// not register it, so a test that needs the class must first run DllRegisterServer through Call.
// RegText and Call turn a missing value or export into an ordinary result that the expectations
// can compare.
const std::string kClassKey = "HKCR\\CLSID\\{D55B523E-6720-4A92-804F-4F95AC658A52}";

// Any read error gives the marker, not just a missing key. Found strings keep their quotes, as in
// "\"Both\"", so they cannot be mistaken for it.
std::string RegText(const std::string& path, const std::string& name) {
    std::string text;
    return nemar::RegGetText(path, name, &text) == ERROR_SUCCESS ? text : "<absent>";
}

class PacetoneServer : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.InstallDll(NEMAR_PACETONE_DLL, "pacetone.dll");
        m_module = dlopen((m_root.Path() + "/Windows/pacetone.dll").c_str(), RTLD_NOW);
        ASSERT_NE(m_module, nullptr) << dlerror();
    }
    // Runs even after the assertion in SetUp has failed, when m_module is still null. It also runs
    // before m_root is destroyed, so the module is closed while its root still exists.
    void TearDown() override {
        if (m_module)
            dlclose(m_module);
    }
    // Only fits exports that take no arguments and return an HRESULT. A missing one yields
    // E_NOTIMPL, which fails the comparison in the test instead of calling a null pointer.
    HRESULT Call(const char* name) {
        auto function = reinterpret_cast<HRESULT (*)()>(dlsym(m_module, name));
        return function ? function() : E_NOTIMPL;
    }

    nemar::testing::ComTestRoot m_root;
    void* m_module = nullptr;
};

TEST_F(PacetoneServer, ExportsExactlyTheServerEntryPoints) {
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject",
                             "DllCanUnloadNow", "DllMain"})
        EXPECT_NE(dlsym(m_module, name), nullptr) << name;
    for (const char* name : {"FactoryGetClassObject", "g_Templates", "AMovieDllRegisterServer2"})
        EXPECT_EQ(dlsym(m_module, name), nullptr) << name;
}

TEST_F(PacetoneServer, RegistersClassAndFilterData) {
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    // Expected values are in registry export form, where strings are quoted and backslashes
    // doubled. The server path literal therefore reads "\\Windows\\pacetone.dll" and stands for
    // \Windows\pacetone.dll.
    const struct {
        std::string key, name, expected;
    } kValues[] = {
        {kClassKey, "", "\"Nemar Tempo-Pitch Filter\""},
        {kClassKey + "\\InprocServer32", "", "\"\\\\Windows\\\\pacetone.dll\""},
        {kClassKey + "\\InprocServer32", "ThreadingModel", "\"Both\""},
        {kClassKey, "Merit", "dword:00200000"},
        {kClassKey + "\\Pins\\Input", "Direction", "dword:00000000"},
        {kClassKey + "\\Pins\\Input", "ConnectsToPin", "\"Output\""},
        {kClassKey + "\\Pins\\Output", "Direction", "dword:00000001"},
        {kClassKey + "\\Pins\\Output", "ConnectsToPin", "\"Input\""},
        {kClassKey + "\\Pins\\Output", "IsRendered", "dword:00000000"},
        {"HKCR\\Filter\\{D55B523E-6720-4A92-804F-4F95AC658A52}", "",
         "\"Nemar Tempo-Pitch Filter\""},
    };
    for (const auto& v : kValues) {
        SCOPED_TRACE(v.key + " " + v.name);
        EXPECT_EQ(RegText(v.key, v.name), v.expected);
    }
    // The one media type of each pin: audio, PCM.
    std::string types = kClassKey +
                        "\\Pins\\Input\\Types\\{73647561-0000-0010-8000-00AA00389B71}\\"
                        "{00000001-0000-0010-8000-00AA00389B71}";
    std::string exported;
    // Success alone shows that the key exists; the exported text is not compared.
    EXPECT_EQ(nemar::ExportRegText(types, &exported), ERROR_SUCCESS);
}

TEST_F(PacetoneServer, CreatesByClassIdAfterRegistration) {
    ComPtr<IBaseFilter> filter;
    // Failing here first shows that the later success comes from DllRegisterServer and not from an
    // entry already in the root.
    EXPECT_EQ(CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IBaseFilter, filter.OutVoid()),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IBaseFilter, filter.OutVoid()),
              S_OK);
    ComPtr<ITempoPitch> control;
    ASSERT_EQ(filter.As(IID_ITempoPitch, &control), S_OK);
    EXPECT_EQ(control->SetTempo(150), S_OK);
    EXPECT_EQ(control->SetTempo(201), E_FAIL);
    // Both filter and control still hold references, so the module must refuse to unload.
    EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);

    // Released through either interface, the filter goes with its last reference.
    control.Reset();
    filter.Reset();
    EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
}

TEST_F(PacetoneServer, UnregisterRemovesEverything) {
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
    // Registration writes under two places, the class key and the Filter list, so both are read
    // back.
    EXPECT_EQ(RegText(kClassKey, ""), "<absent>");
    EXPECT_EQ(RegText("HKCR\\Filter\\{D55B523E-6720-4A92-804F-4F95AC658A52}", ""), "<absent>");
    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IBaseFilter, filter.OutVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(Call("DllUnregisterServer"), S_OK);  // twice is harmless
}

}  // namespace
