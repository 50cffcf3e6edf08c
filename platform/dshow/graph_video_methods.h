// The methods of IVideoWindow and IBasicVideo, listed once: the graph declares each and hands
// each to its video renderer (graph_video.cpp). X(name, parameters, arguments).
#pragma once

// Holds two lists of methods as macros that take another macro, X, and apply it to every entry, so
// one list can yield declarations in one place and bodies in another. Parameters and arguments
// each stand in their own parentheses, which keeps their commas inside one macro argument and lets
// X paste them straight after a method name. For example, X(put_Left, (long a), (a)) becomes a
// method put_Left(long a) whose body calls w->put_Left(a). An entry's arguments must repeat its
// parameter names in the order the interface expects: swapping two longs in SetWindowPosition
// would still compile and would move the window wrongly.
#define NEMAR_VIDEO_WINDOW_METHODS(X)                                               \
    X(put_Caption, (BSTR a), (a))                                                   \
    X(get_Caption, (BSTR * a), (a))                                                 \
    X(put_WindowStyle, (long a), (a))                                               \
    X(get_WindowStyle, (long* a), (a))                                              \
    X(put_WindowStyleEx, (long a), (a))                                             \
    X(get_WindowStyleEx, (long* a), (a))                                            \
    X(put_AutoShow, (long a), (a))                                                  \
    X(get_AutoShow, (long* a), (a))                                                 \
    X(put_WindowState, (long a), (a))                                               \
    X(get_WindowState, (long* a), (a))                                              \
    X(put_BackgroundPalette, (long a), (a))                                         \
    X(get_BackgroundPalette, (long* a), (a))                                        \
    X(put_Visible, (long a), (a))                                                   \
    X(get_Visible, (long* a), (a))                                                  \
    X(put_Left, (long a), (a))                                                      \
    X(get_Left, (long* a), (a))                                                     \
    X(put_Width, (long a), (a))                                                     \
    X(get_Width, (long* a), (a))                                                    \
    X(put_Top, (long a), (a))                                                       \
    X(get_Top, (long* a), (a))                                                      \
    X(put_Height, (long a), (a))                                                    \
    X(get_Height, (long* a), (a))                                                   \
    X(put_Owner, (OAHWND a), (a))                                                   \
    X(get_Owner, (OAHWND * a), (a))                                                 \
    X(put_MessageDrain, (OAHWND a), (a))                                            \
    X(get_MessageDrain, (OAHWND * a), (a))                                          \
    X(get_BorderColor, (long* a), (a))                                              \
    X(put_BorderColor, (long a), (a))                                               \
    X(get_FullScreenMode, (long* a), (a))                                           \
    X(put_FullScreenMode, (long a), (a))                                            \
    X(SetWindowForeground, (long a), (a))                                           \
    X(NotifyOwnerMessage, (OAHWND a, long b, LONG_PTR c, LONG_PTR d), (a, b, c, d)) \
    X(SetWindowPosition, (long a, long b, long c, long d), (a, b, c, d))            \
    X(GetWindowPosition, (long* a, long* b, long* c, long* d), (a, b, c, d))        \
    X(GetMinIdealImageSize, (long* a, long* b), (a, b))                             \
    X(GetMaxIdealImageSize, (long* a, long* b), (a, b))                             \
    X(GetRestorePosition, (long* a, long* b, long* c, long* d), (a, b, c, d))       \
    X(HideCursor, (long a), (a))                                                    \
    X(IsCursorHidden, (long* a), (a))

// Works as the list above, for IBasicVideo. Entries without parameters still need both pairs of
// empty parentheses: SetDefaultSourcePosition, (), () gives the method its parameter list and the
// inner call its brackets. IsUsingDefaultSource and IsUsingDefaultDestination have no out
// parameter and answer through the HRESULT alone, S_OK or S_FALSE, so an X that turned every
// success into S_OK would lose the answer. Pointers are handed on as they come, null included, so
// the renderer decides what a null means, as in GetCurrentImage, where a null second argument asks
// only for the buffer size. Every line but the last must end in a backslash, or the list stops
// there.
#define NEMAR_BASIC_VIDEO_METHODS(X)                                              \
    X(get_AvgTimePerFrame, (REFTIME * a), (a))                                    \
    X(get_BitRate, (long* a), (a))                                                \
    X(get_BitErrorRate, (long* a), (a))                                           \
    X(get_VideoWidth, (long* a), (a))                                             \
    X(get_VideoHeight, (long* a), (a))                                            \
    X(put_SourceLeft, (long a), (a))                                              \
    X(get_SourceLeft, (long* a), (a))                                             \
    X(put_SourceWidth, (long a), (a))                                             \
    X(get_SourceWidth, (long* a), (a))                                            \
    X(put_SourceTop, (long a), (a))                                               \
    X(get_SourceTop, (long* a), (a))                                              \
    X(put_SourceHeight, (long a), (a))                                            \
    X(get_SourceHeight, (long* a), (a))                                           \
    X(put_DestinationLeft, (long a), (a))                                         \
    X(get_DestinationLeft, (long* a), (a))                                        \
    X(put_DestinationWidth, (long a), (a))                                        \
    X(get_DestinationWidth, (long* a), (a))                                       \
    X(put_DestinationTop, (long a), (a))                                          \
    X(get_DestinationTop, (long* a), (a))                                         \
    X(put_DestinationHeight, (long a), (a))                                       \
    X(get_DestinationHeight, (long* a), (a))                                      \
    X(SetSourcePosition, (long a, long b, long c, long d), (a, b, c, d))          \
    X(GetSourcePosition, (long* a, long* b, long* c, long* d), (a, b, c, d))      \
    X(SetDefaultSourcePosition, (), ())                                           \
    X(SetDestinationPosition, (long a, long b, long c, long d), (a, b, c, d))     \
    X(GetDestinationPosition, (long* a, long* b, long* c, long* d), (a, b, c, d)) \
    X(SetDefaultDestinationPosition, (), ())                                      \
    X(GetVideoSize, (long* a, long* b), (a, b))                                   \
    X(GetVideoPaletteEntries, (long a, long b, long* c, long* d), (a, b, c, d))   \
    X(GetCurrentImage, (long* a, long* b), (a, b))                                \
    X(IsUsingDefaultSource, (), ())                                               \
    X(IsUsingDefaultDestination, (), ())
