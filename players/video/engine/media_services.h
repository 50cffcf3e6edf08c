// What the video media control takes from the device besides the graph it builds: the graph
// and its filters, the warning boxes and the model's capability word. The device's services
// are the default; tests give their own, with a fake graph and recorded warnings.
#pragma once

#include <dshow.h>

class StringDll;

namespace cinora {

class MediaServices {
public:
    virtual ~MediaServices() = default;
    // A new filter graph manager with one reference for the caller, or the creation's error.
    virtual HRESULT CreateGraph(IGraphBuilder** graph) = 0;
    // AddFilterByCLSID's contract (media/graph_helpers.h).
    virtual HRESULT AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                              IBaseFilter** filter) = 0;
    // Language string `stringId` in a message box of type 16 for 1000 ms over `owner`.
    virtual void ShowWarning(HWND owner, int stringId) = 0;
    // The model's capability word (GetModelID); bit 0x20 lifts the resolution limit.
    virtual DWORD ModelCapabilities() = 0;
};

// CoCreateInstance, AddFilterByCLSID, NM_ShowMsgBox with the texts of the language library
// set here (no box while none is set) and GetModelID.
class DeviceMediaServices final : public MediaServices {
public:
    HRESULT CreateGraph(IGraphBuilder** graph) override;
    HRESULT AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                      IBaseFilter** filter) override;
    void ShowWarning(HWND owner, int stringId) override;
    DWORD ModelCapabilities() override;

    void SetStrings(const StringDll* strings) { m_strings = strings; }

private:
    const StringDll* m_strings = nullptr;
};

DeviceMediaServices& DeviceServices();

}  // namespace cinora
