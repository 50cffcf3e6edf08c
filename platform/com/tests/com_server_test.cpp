// A server DLL built from the kit, in a device root: registration writes what CoCreateInstance
// follows, objects count their references, aggregation delegates to the outer object, and the
// DLL unloads only when nothing of it is alive.
#include <nemar/testing/com_test_root.h>
#include "counter_interface.h"

#include <nemar/com_object.h>
#include <nemar/com_registration.h>
#include <nemar/device_registry.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using nemar::testing::ComTestRoot;

const char kClassKey[] = "HKCR\\CLSID\\{6A1C0E52-3B7D-4E1A-9C5B-2F0D8E4A7B11}";

// The test server installed as \Windows\comtestserver.dll and registered by its own
// DllRegisterServer, called through a handle of our own.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.InstallDll(NEMAR_COM_TEST_SERVER, "comtestserver.dll");
        m_module = dlopen((m_root.Path() + "/Windows/comtestserver.dll").c_str(), RTLD_NOW);
        ASSERT_NE(m_module, nullptr) << dlerror();
    }
    void TearDown() override {
        if (m_module)
            dlclose(m_module);
    }
    HRESULT CallExport(const char* name) {
        auto function = reinterpret_cast<HRESULT (*)()>(dlsym(m_module, name));
        return function ? function() : E_NOTIMPL;
    }
    static std::string RegText(const std::string& path, const std::string& name) {
        std::string text;
        return nemar::RegGetText(path, name, &text) == ERROR_SUCCESS ? text : "<absent>";
    }
    static ICounter* CreateCounter(HRESULT* result) {
        void* object = nullptr;
        *result = CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ICounter,
                                   &object);
        return static_cast<ICounter*>(object);
    }

    ComTestRoot m_root;
    void* m_module = nullptr;
};

TEST_F(ServerTest, RegisterWritesTheClassAndItsServer) {
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    EXPECT_EQ(RegText(kClassKey, ""), "\"Test Counter\"");
    const std::string server = std::string(kClassKey) + "\\InprocServer32";
    EXPECT_EQ(RegText(server, ""), "\"\\\\Windows\\\\comtestserver.dll\"");
    EXPECT_EQ(RegText(server, "ThreadingModel"), "\"Both\"");

    ASSERT_EQ(CallExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(RegText(kClassKey, ""), "<absent>");
    EXPECT_EQ(CallExport("DllUnregisterServer"), S_OK);  // already gone
    HRESULT hr = S_OK;
    EXPECT_EQ(CreateCounter(&hr), nullptr);
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
}

TEST_F(ServerTest, CreatesByClassIdAfterRegistration) {
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    HRESULT hr = E_FAIL;
    ICounter* counter = CreateCounter(&hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Increment(), 1);
    EXPECT_EQ(counter->Increment(), 2);

    // AddRef and Release return the new count; QueryInterface adds one.
    EXPECT_EQ(counter->AddRef(), 2u);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown->Release(), 2u);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(counter->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(counter->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(counter->Release(), 1u);

    // A second object of the class is a new counter.
    ICounter* second = CreateCounter(&hr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Increment(), 1);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(counter->Release(), 0u);
}

TEST_F(ServerTest, UnloadsOnlyWhenNoObjectOrLockIsAlive) {
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    HRESULT hr = E_FAIL;
    ICounter* counter = CreateCounter(&hr);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    CoFreeUnusedLibraries();  // must keep the DLL: the object's code is still in use
    EXPECT_EQ(counter->Increment(), 1);
    counter->Release();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);  // a factory counts as alive
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);

    // Unloaded and loaded again on the next creation.
    CoFreeUnusedLibraries();
    counter = CreateCounter(&hr);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Increment(), 1);
    counter->Release();
}

TEST_F(ServerTest, FactoryAnswersOnlyItsClassesAndInterfaces) {
    auto getClassObject =
        reinterpret_cast<LPFNGETCLASSOBJECT>(dlsym(m_module, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(IID_ICounter, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(getClassObject(CLSID_TestCounter, IID_ICounter, &object), E_NOINTERFACE);
    EXPECT_EQ(getClassObject(CLSID_TestCounter, IID_IClassFactory, nullptr), E_POINTER);
}

// An outer object that aggregates a counter: it holds the counter's non-delegating unknown and
// answers ICounter through it, while the counter's interfaces delegate back to the outer. It
// lives on the test's stack, with the test's reference.
class Outer : public nemar::ComObject<nemar::Implements<IUnknown>> {
public:
    HRESULT Aggregate() {
        return CoCreateInstance(CLSID_TestCounter, this, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&m_inner));
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        ++m_queries;
        if (iid == IID_ICounter)
            return m_inner->QueryInterface(iid, object);
        return ComObject::QueryInterface(iid, object);
    }
    void LastReleased() noexcept override {}

    IUnknown* m_inner = nullptr;
    int m_queries = 0;
};

TEST_F(ServerTest, AggregatedObjectDelegatesToItsOuter) {
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    Outer outer;
    ASSERT_EQ(outer.Aggregate(), S_OK);
    ASSERT_NE(outer.m_inner, nullptr);
    ASSERT_NE(static_cast<IUnknown*>(&outer), outer.m_inner);

    ICounter* counter = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_ICounter, reinterpret_cast<void**>(&counter)), S_OK);
    EXPECT_EQ(outer.References(), 2u);  // the counter's AddRef went to the outer object
    EXPECT_EQ(counter->Increment(), 1);

    // The counter's own QueryInterface is the outer's.
    IUnknown* identity = nullptr;
    int queriesBefore = outer.m_queries;
    ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    EXPECT_EQ(outer.m_queries, queriesBefore + 1);
    identity->Release();
    counter->Release();
    EXPECT_EQ(outer.References(), 1u);

    EXPECT_EQ(outer.m_inner->Release(), 0u);  // the inner object goes with its last reference
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

}  // namespace
