// The device's media services: COM for the graph and its filters, the message-box library for
// warnings and the model id for the capability word.
#include "media_services.h"

#include "device/device_drivers.h"
#include "device/language_strings.h"
#include "device/message_box.h"
#include "media/graph_helpers.h"

#include <uuids.h>

namespace cinora {

namespace {

constexpr int kWarningBoxType = 16;
constexpr int kWarningBoxMs = 1000;

}  // namespace

HRESULT DeviceMediaServices::CreateGraph(IGraphBuilder** graph) {
    return CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                            reinterpret_cast<void**>(graph));
}

HRESULT DeviceMediaServices::AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                                       IBaseFilter** filter) {
    return media::AddFilterByCLSID(graph, clsid, name, filter);
}

void DeviceMediaServices::ShowWarning(HWND owner, int stringId) {
    const WCHAR* text = m_strings ? m_strings->GetString(stringId) : nullptr;
    if (text)
        NM_ShowMsgBox(owner, text, kWarningBoxType, kWarningBoxMs, 0, 0);
}

DWORD DeviceMediaServices::ModelCapabilities() {
    return GetModelID();
}

DeviceMediaServices& DeviceServices() {
    static DeviceMediaServices services;
    return services;
}

}  // namespace cinora
