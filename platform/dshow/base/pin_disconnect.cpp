// Disconnecting all of a filter's pins.
#include <amfilter.h>

namespace nemar::dshow {

// Breaks a filter's connections by calling Disconnect on the peer as well as on the filter's own
// pin, since each call ends only its own side.
void DisconnectAllPins(IBaseFilter* filter) {
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)))
        return;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        IPin* other = nullptr;
        if (pin->ConnectedTo(&other) == S_OK) {
            other->Disconnect();
            other->Release();
        }
        pin->Disconnect();
        pin->Release();
    }
    pins->Release();
}

}  // namespace nemar::dshow
