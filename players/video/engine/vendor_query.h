// Asking the chip vendor's filters for their information: every filter of the graph is asked
// for the interface in the graph's order, and the first that answers is used, as the device's
// player finds its demultiplexer without knowing which filter it is.
#pragma once

#include <dshow.h>

#include <nemar/com_ptr.h>

#include <optional>

namespace cinora {

// The interface of the first filter that has `iid` (a reference for the caller), or null.
HRESULT FindVendorInterface(IGraphBuilder* graph, REFIID iid, void** object);

template <class T>
nemar::ComPtr<T> FindVendor(IGraphBuilder* graph, REFIID iid) {
    nemar::ComPtr<T> found;
    FindVendorInterface(graph, iid, found.OutVoid());
    return found;
}

// The value slot 3 of the interface gives; none when no filter answers or the call fails.
template <class T, class Value>
std::optional<Value> QueryVendor(IGraphBuilder* graph, REFIID iid, HRESULT (T::*get)(Value*)) {
    nemar::ComPtr<T> query = FindVendor<T>(graph, iid);
    Value value{};
    if (!query || FAILED((query.Get()->*get)(&value)))
        return std::nullopt;
    return value;
}

}  // namespace cinora
