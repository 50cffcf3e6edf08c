// DeleteSingleton: the end of a process-wide object that the programs reach through a global
// pointer (the video player's state, the settings program's pages): it is deleted through its
// virtual destructor and the pointer cleared, so that a late handler finds it gone, not freed.
#pragma once

template <typename T>
void DeleteSingleton(T*& object) {
    T* doomed = object;
    object = nullptr;
    delete doomed;
}
