// The media library as the wave calls reach it: waveIn's capture sources and PlaySound's player
// live there, beside SDL2; the platform library loads it on the first call that needs it.
#pragma once

namespace nemar::audio {

// An export of the media library, loaded on the first call and kept, as COM keeps it; null
// (with a warning) when the library does not load or lacks the export.
void (*MediaLibraryExport(const char* name))();

}  // namespace nemar::audio
