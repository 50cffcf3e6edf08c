// The process-wide imaging factory that the audio player, the study player and the image
// viewer share: created once at program start (COM initialised on the calling thread), used
// from any thread, released after the message loop.
#pragma once

#include <imagingapi.h>
#include <windef.h>

// Creates the factory through CoCreateInstance when it does not exist yet. FALSE when the
// creation fails (the factory stays absent); TRUE otherwise, also when it already existed.
BOOL CreateImagingFactory();
// Releases the factory when it exists; afterwards there is none.
void ReleaseImagingFactory();
// The factory, or null before CreateImagingFactory succeeded and after ReleaseImagingFactory.
// No reference is added: the factory lives until ReleaseImagingFactory.
IImagingFactory* GetImagingFactory();
