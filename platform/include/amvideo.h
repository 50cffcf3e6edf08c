// amvideo.h: the video format block of DirectShow media types (folder: platform/dshow).
#pragma once

#include <strmif.h>
#include <wingdi.h>

// FORMAT_VideoInfo's block: the picture's rectangles, rates, and its bitmap header (top-down
// pictures have a negative biHeight).
struct VIDEOINFOHEADER {
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;  // 100-ns units
    BITMAPINFOHEADER bmiHeader;
};
