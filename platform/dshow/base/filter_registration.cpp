// AMovieDllRegisterServer2: the registry entries of a filter DLL's classes and filters, written
// from g_Templates (see dllsetup.h for the layout).
#include <dllsetup.h>

#include <combase.h>
#include <nemar/com_registration.h>
#include <nemar/trace.h>
#include <winreg.h>

#include <new>
#include <string>

// Registration walks g_Templates in order and writes each class's in-process server entry, then,
// for entries with filter setup data, the filter's name under Filter\{clsid} and its merit and
// pins under CLSID\{clsid}. Registry writes for the filter data go through Key, which remembers
// the first error, so a run of writes needs one check at the end. Unregister walks the same table
// and also serves as the rollback when Register fails midway.
NEMAR_TRACE_CHANNEL(dshow);

namespace {

// The text keeps its braces: 38 characters and a terminator make 39, which fits the buffer of 40.
std::u16string GuidText(const GUID& guid) {
    WCHAR text[40];
    StringFromGUID2(guid, text, 40);
    return text;
}

// Owns one open registry key and the first error met on it. Once m_result holds an error, later
// writes are skipped and Result still reports the original cause.
class Key {
public:
    explicit Key(const std::u16string& path) {
        // RegCreateKeyExW opens the key if it exists and creates missing parents too, so a deep
        // path needs only one call.
        m_result = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, 0, nullptr,
                                   &m_key, nullptr);
    }
    ~Key() {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // A null name sets the key's default value. The size is in bytes and includes the terminator,
    // so a text of 4 characters is written as 10 bytes.
    void SetString(const WCHAR* name, const std::u16string& text) {
        if (m_result == ERROR_SUCCESS)
            m_result =
                RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               DWORD((text.size() + 1) * sizeof(WCHAR)));
    }
    void SetDword(const WCHAR* name, DWORD value) {
        if (m_result == ERROR_SUCCESS)
            m_result = RegSetValueExW(m_key, name, 0, REG_DWORD,
                                      reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    LONG Result() const { return m_result; }

private:
    HKEY m_key = nullptr;
    LONG m_result;
};

// HKCR\CLSID\{clsid}\Pins\<pin> with its flags, and Types\{major}\{minor} for each media type.
LONG RegisterPin(const std::u16string& classKey, const AMOVIESETUP_PIN& pin) {
    std::u16string pinKey = classKey + u"\\Pins\\" + (pin.strName ? pin.strName : u"");
    Key key(pinKey);
    key.SetDword(u"Direction", pin.bOutput ? 1 : 0);
    key.SetDword(u"IsRendered", pin.bRendered ? 1 : 0);
    key.SetDword(u"AllowedZero", pin.bZero ? 1 : 0);
    key.SetDword(u"AllowedMany", pin.bMany ? 1 : 0);
    key.SetString(u"ConnectsToFilter",
                  GuidText(pin.clsConnectsToFilter ? *pin.clsConnectsToFilter : GUID_NULL));
    key.SetString(u"ConnectsToPin", pin.strConnectsToPin ? pin.strConnectsToPin : u"");
    // One check covers the six writes above, and an error among them also keeps the loop from
    // starting.
    LONG result = key.Result();
    for (UINT i = 0; result == ERROR_SUCCESS && i < pin.nMediaTypes; ++i) {
        const REGPINTYPES& type = pin.lpMediaType[i];
        // The media type is held in the key path itself, so creating the key is enough and no
        // value is set. A missing major or minor type is written as GUID_NULL.
        Key typeKey(pinKey + u"\\Types\\" +
                    GuidText(type.clsMajorType ? *type.clsMajorType : GUID_NULL) + u"\\" +
                    GuidText(type.clsMinorType ? *type.clsMinorType : GUID_NULL));
        result = typeKey.Result();
    }
    return result;
}

// clsID must not be null. The name entry is written first, and merit and pins follow only if that
// succeeded.
LONG RegisterFilter(const AMOVIESETUP_FILTER& filter) {
    std::u16string id = GuidText(*filter.clsID);
    Key named(u"Filter\\" + id);
    named.SetString(nullptr, filter.strName ? filter.strName : u"");
    if (named.Result() != ERROR_SUCCESS)
        return named.Result();
    std::u16string classKey = u"CLSID\\" + id;
    Key merit(classKey);
    merit.SetDword(u"Merit", filter.dwMerit);
    LONG result = merit.Result();
    for (UINT i = 0; result == ERROR_SUCCESS && i < filter.nPins; ++i)
        result = RegisterPin(classKey, filter.lpPin[i]);
    return result;
}

// Goes on after an error so that one stubborn entry does not keep the others registered; the last
// error is the one returned.
HRESULT Unregister() {
    HRESULT result = S_OK;
    for (int i = 0; i < g_cTemplates; ++i) {
        const CFactoryTemplate& entry = g_Templates[i];
        if (entry.m_pAMovieSetup_Filter) {
            LONG removed =
                RegDeleteKeyW(HKEY_CLASSES_ROOT, (u"Filter\\" + GuidText(*entry.m_ClsID)).c_str());
            // A key that is not there counts as removed, since a rollback also visits entries that
            // Register never reached.
            if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND)
                result = SELFREG_E_CLASS;
        }
        HRESULT hr = nemar::com::UnregisterInprocServer(*entry.m_ClsID);
        if (FAILED(hr))
            result = hr;
    }
    return result;
}

HRESULT Register() {
    std::u16string modulePath = nemar::com::ModuleDevicePath(&g_Templates);
    // This check comes before the loop, so a failure here has written nothing.
    if (modulePath.empty()) {
        NEMAR_ERR("the filter DLL lies outside the device root and cannot be registered");
        return SELFREG_E_CLASS;
    }
    for (int i = 0; i < g_cTemplates; ++i) {
        const CFactoryTemplate& entry = g_Templates[i];
        HRESULT hr = nemar::com::RegisterInprocServer(*entry.m_ClsID, entry.m_Name,
                                                      modulePath.c_str(), u"Both");
        if (FAILED(hr))
            return hr;
        if (entry.m_pAMovieSetup_Filter &&
            RegisterFilter(*entry.m_pAMovieSetup_Filter) != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

}  // namespace

HRESULT AMovieDllRegisterServer2(BOOL doRegister) noexcept try {
    if (!doRegister)
        return Unregister();
    HRESULT hr = Register();
    // The rollback's own result is dropped so that the caller gets the error that stopped the
    // registration.
    if (FAILED(hr))
        Unregister();  // leave nothing half-registered
    return hr;
} catch (const std::bad_alloc&) {
    // Building the key paths can throw, and this function is noexcept, so running out of memory
    // has to become a result code here.
    return E_OUTOFMEMORY;
}
