// Whether COM is usable on the calling thread (folder: platform/com).
#pragma once

namespace nemar::com {

// True when this thread or any other thread of the process has initialised COM.
bool ApartmentActive();

}  // namespace nemar::com
