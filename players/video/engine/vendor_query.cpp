// The walk over the graph's filters behind every vendor query.
#include "vendor_query.h"

namespace cinora {

HRESULT FindVendorInterface(IGraphBuilder* graph, REFIID iid, void** object) {
    *object = nullptr;
    nemar::ComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(filters.Out())) || !filters)
        return E_NOINTERFACE;
    for (;;) {
        nemar::ComPtr<IBaseFilter> filter;
        if (filters->Next(1, filter.Out(), nullptr) != S_OK || !filter)
            return E_NOINTERFACE;
        if (SUCCEEDED(filter->QueryInterface(iid, object)) && *object)
            return S_OK;
    }
}

}  // namespace cinora
