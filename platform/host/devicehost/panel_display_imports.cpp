// The SDL functions of the panel window, mapped when devicehost first opens the window rather
// than at every start (see kernel/lazy_library.h): a headless devicehost, as every test and
// benchmark runs it, never loads SDL and the fifty libraries SDL brings.
#include "kernel/lazy_library.h"

#define NEMAR_SDL_IMPORTS(X, library)                                                       \
    X(library, SDL_CreateRenderer) X(library, SDL_CreateTexture) X(library, SDL_CreateWindow) \
    X(library, SDL_DestroyRenderer) X(library, SDL_DestroyTexture)                          \
    X(library, SDL_DestroyWindow) X(library, SDL_GetError) X(library, SDL_InitSubSystem)    \
    X(library, SDL_PollEvent) X(library, SDL_PushEvent) X(library, SDL_QuitSubSystem)       \
    X(library, SDL_RenderCopy) X(library, SDL_RenderPresent)                                \
    X(library, SDL_RenderSetLogicalSize) X(library, SDL_SetWindowSize)                      \
    X(library, SDL_UpdateTexture) X(library, SDL_WaitEventTimeout)

NEMAR_LAZY_LIBRARY(nemar_lazy_sdl, "libSDL2-2.0.so.0", NEMAR_SDL_IMPORTS);
