// Letting go of a COM reference the engine holds in a member: released and set to null, so a
// second release of the same member does nothing.
#pragma once

namespace tunora {

template <class T>
void ReleaseAndClear(T*& pointer) {
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

}  // namespace tunora
