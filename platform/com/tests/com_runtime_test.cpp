// The COM library: apartments and how a class id is looked up, with each way the lookup fails.
#include <nemar/testing/com_test_root.h>
#include "counter_interface.h"

#include <nemar/com_registration.h>
#include <nemar/device_registry.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

using nemar::testing::ComTestRoot;
using nemar::testing::TempDeviceRoot;

// The S_FALSE call still counts and needs its own CoUninitialize. The S_OK after the surplus third
// call shows that the count returned to zero and did not go below it.
TEST(ComApartment, SecondCallIsHarmlessAndEachIsBalanced) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();  // unbalanced: ignored
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

TEST(ComApartment, RefusesReservedPointerAndUnknownFlags) {
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
    EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
}

TEST(ComApartment, CreationNeedsSomeThreadInitialised) {
    TempDeviceRoot root;
    // Starts as a non-null junk pointer, so the null check below proves that the failing call
    // cleared it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
        CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    // Another thread keeps the process's apartment up; this thread then reaches the lookup.
    HRESULT seen = S_OK;
    // This thread initialises and the spawned one deliberately does not. REGDB_E_CLASSNOTREG
    // instead of CO_E_NOTINITIALIZED then shows that the check is per process, not per thread.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    std::thread([&] {
        seen = CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                &object);
    }).join();
    // Must come after the join, or the apartment could be gone before the other thread makes its
    // call.
    CoUninitialize();
    EXPECT_EQ(seen, REGDB_E_CLASSNOTREG);
}

// Each way a registration can fail to lead to an object.
TEST(ComLookup, FailuresNameTheirCause) {
    ComTestRoot root;
    root.InstallDll(NEMAR_COM_NO_SERVER, "noserver.dll");
    // Has to spell the same id as CLSID_TestCounter, since the rows write under this key and the
    // lookup goes by the id.
    const std::string classKey = "HKCR\\CLSID\\{6A1C0E52-3B7D-4E1A-9C5B-2F0D8E4A7B11}";
    struct Case {
        const char* what;
        const char* type;  // of the InprocServer32 default value; null: no class key at all
        const char* value;
        DWORD context;
        HRESULT expected;
    };
    // The rows follow the lookup inwards: class key, type and content of the path value, loading
    // the DLL, then its exports. The last row reuses a path that gives CO_E_ERRORINDLL in process,
    // so its different result comes from the context alone.
    const Case kCases[] = {
        {"not registered", nullptr, nullptr, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
        {"DWORD path", "dword", "1", CLSCTX_INPROC_SERVER, REGDB_E_READREGDB},
        {"empty path", "sz", "", CLSCTX_INPROC_SERVER, REGDB_E_READREGDB},
        {"missing DLL", "sz", "\\Windows\\absent.dll", CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
        {"path leaving the root", "sz", "\\..\\x.dll", CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
        {"no exports", "sz", "\\Windows\\noserver.dll", CLSCTX_INPROC_SERVER, CO_E_ERRORINDLL},
        {"bare name, no exports", "sz", "NOSERVER.DLL", CLSCTX_INPROC_SERVER, CO_E_ERRORINDLL},
        {"local server only", "sz", "\\Windows\\noserver.dll", CLSCTX_LOCAL_SERVER,
         REGDB_E_CLASSNOTREG},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous row wrote, so each row starts unregistered. The result is
        // ignored because the key may not exist yet, as on the first row.
        nemar::RegDeleteFromText(classKey);
        if (c.type) {
            // The empty value name selects the key's default value, where the server path is kept.
            ASSERT_EQ(nemar::RegSetFromText(classKey + "\\InprocServer32", "", c.type, c.value),
                      ERROR_SUCCESS);
        }
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, c.context, IID_IUnknown, &object),
                  c.expected);
        EXPECT_EQ(object, nullptr);
    }
}

// Nothing is registered in this test, so both errors must come from checking the arguments and not
// from a failed class lookup.
TEST(ComLookup, NullOutPointerAndAggregationRules) {
    ComTestRoot root;
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
        E_POINTER);
    // An aggregated object can only be asked for its own IUnknown.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&root);  // never called
    void* object = reinterpret_cast<void*>(1);
    // ICounter together with an outer object breaks the rule; the same call with IID_IUnknown
    // would be a valid request for aggregation.
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestCounter, outer, CLSCTX_INPROC_SERVER, IID_ICounter, &object),
        CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
}

TEST(ComTaskMemory, AllocatesReallocatesAndFreesNull) {
    auto* block = static_cast<char*>(CoTaskMemAlloc(4));
    ASSERT_NE(block, nullptr);
    // Marks the last byte of the 4-byte block, so the check after growing it to 4096 covers the
    // far end of the old contents.
    block[3] = 'x';
    block = static_cast<char*>(CoTaskMemRealloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[3], 'x');
    CoTaskMemFree(block);
    CoTaskMemFree(nullptr);
}

}  // namespace
