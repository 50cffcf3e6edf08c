// A Linux library the platform maps only on the first call into it, so that a program pays for
// SQLite, FreeType or pixman only once it opens the registry or draws, not at every start.
//
// An area lists the functions it calls (an X-macro of names) and defines, in one .cpp, the
// library and its trampolines:
//
//     #define SQLITE_IMPORTS(X, library) X(library, sqlite3_open_v2) X(library, sqlite3_close)
//     NEMAR_LAZY_LIBRARY(nemar_lazy_sqlite, "libsqlite3.so.0", SQLITE_IMPORTS)
//
// Each listed name becomes a hidden function of the platform library (so the area's calls bind
// to it, and no program sees it) that jumps through a slot. A slot is empty until the first call
// into the library: that call loads the library (dlopen), fills every slot (dlsym) and goes on
// to the real function with the caller's registers untouched. From then on a call costs one
// indirect jump. The area links the library's headers only, not the library.
//
// The trampolines are x86-64 code: they clobber only r10 and r11, which the SysV calling
// convention leaves to the callee.
#pragma once

#include <atomic>
#include <cstddef>

namespace nemar::kernel {

struct LazyLibrary {
    const char* soname;
    const char* const* names;  // one per slot, in the order of the trampolines
    void** slots;
    std::size_t count;
    std::atomic<bool> loaded;
};

}  // namespace nemar::kernel

// Loads the library once and fills its slots; the address of the function in slot `index`. A
// library or function that cannot be found ends the process with a message, as the loader does
// for a missing library at start.
extern "C" __attribute__((visibility("hidden"))) void* NemarLazyResolve(
    nemar::kernel::LazyLibrary* library, unsigned index);

#define NEMAR_LAZY_NAME_(library, name) #name,
#define NEMAR_LAZY_SLOT_(library, name) nullptr,

// One trampoline; `.Lnemar_lazy_index` counts the trampolines of the library being defined, so
// that the trampolines and the name table stay in the same order without written numbers.
#define NEMAR_LAZY_TRAMPOLINE_(library, name)                                     \
    ".globl " #name "\n"                                                           \
    ".hidden " #name "\n"                                                          \
    ".type " #name ", @function\n"                                                 \
    ".p2align 4\n" #name ":\n"                                                     \
    "    movq " #library "_slots+8*.Lnemar_lazy_index(%rip), %r11\n"               \
    "    testq %r11, %r11\n"                                                       \
    "    jz 1f\n"                                                                  \
    "    jmp *%r11\n"                                                              \
    "1:  movl $.Lnemar_lazy_index, %r11d\n"                                        \
    "    leaq " #library "(%rip), %r10\n"                                          \
    "    jmp nemar_lazy_resolve_and_jump\n"                                        \
    ".size " #name ", .-" #name "\n"                                               \
    ".set .Lnemar_lazy_index, .Lnemar_lazy_index + 1\n"

// Defines `library` (a LazyLibrary with hidden visibility) and one trampoline per name of
// `list`, an X-macro called as list(X, library) that calls X(library, name) per function. Use
// once per library, at global scope of one .cpp.
#define NEMAR_LAZY_LIBRARY(library, soname, list)                                         \
    namespace {                                                                           \
    const char* const library##_names[] = {list(NEMAR_LAZY_NAME_, library)};              \
    }                                                                                     \
    extern "C" {                                                                          \
    __attribute__((visibility("hidden"))) void* library##_slots[] = {                     \
        list(NEMAR_LAZY_SLOT_, library)};                                                 \
    __attribute__((visibility("hidden"))) nemar::kernel::LazyLibrary library{             \
        soname, library##_names, library##_slots, std::size(library##_names), {false}};   \
    }                                                                                     \
    asm(".pushsection .text\n"                                                            \
        ".set .Lnemar_lazy_index, 0\n" list(NEMAR_LAZY_TRAMPOLINE_, library) ".popsection\n")
