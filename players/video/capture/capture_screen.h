// CaptureScreen: the frame the renderer shows, asked through its frame access, mapped where it
// lies in physical memory, converted to 32-bit rows and written as a JPEG file.
#pragma once

#include "yuv_conversion.h"

#include <windows.h>

#include <nemar/viz_video.h>

namespace cinora {

// The renderer's answer: the three planes' physical addresses and the frame's size.
using RendererFrameInfo = VizFrameInfo;

// Frames larger than this on a side are refused: no decoder of the set makes them, and the
// plane sizes stay far inside 32 bits.
inline constexpr int kLargestCaptureSide = 4096;
// How long the renderer may take to hand over its frame.
inline constexpr DWORD kFrameAccessTimeoutMs = 1000;

// True when the whole file was written. False without a frame access, without a frame in
// time, for a frame size out of range, an unaligned or unmappable plane, or when the encoder
// did not write the file whole; nothing is then left at jpegPath.
bool CaptureScreen(IVizFrameAccess* frameAccess, const WCHAR* jpegPath);

// What CaptureScreen does with the mapped planes: the frame converted a band of rows at a time,
// each band pushed to the JPEG encoder before the next is made, so the 32-bit picture is never
// held whole. True when the whole file was written.
bool WriteFrameAsJpeg(const Yuv420Frame& frame, const WCHAR* jpegPath);

}  // namespace cinora
