// Loading a lazily mapped library on its first call (see kernel/lazy_library.h): the common
// path of every trampoline's first call, which keeps the caller's argument registers, and the
// loader that fills the library's slots.
#include "kernel/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_loadLock;

[[noreturn]] void FailToLoad(const char* what, const char* error) {
    std::fprintf(stderr, "nemar: cannot load %s: %s\n", what, error ? error : "unknown error");
    std::abort();
}

}  // namespace

void* NemarLazyResolve(nemar::kernel::LazyLibrary* library, unsigned index) {
    if (!library->loaded.load(std::memory_order_acquire)) {
        std::lock_guard lock(g_loadLock);
        if (!library->loaded.load(std::memory_order_relaxed)) {
            // Never closed: the slots point into it for the life of the process.
            void* handle = dlopen(library->soname, RTLD_NOW | RTLD_LOCAL);
            if (!handle)
                FailToLoad(library->soname, dlerror());
            for (std::size_t i = 0; i < library->count; ++i) {
                void* function = dlsym(handle, library->names[i]);
                if (!function)
                    FailToLoad(library->names[i], dlerror());
                __atomic_store_n(&library->slots[i], function, __ATOMIC_RELEASE);
            }
            library->loaded.store(true, std::memory_order_release);
        }
    }
    return library->slots[index];
}

// Entered by a trampoline whose slot was empty, with the library in r10 and the slot's index
// in r11, and the caller's arguments still in their registers (rdi, rsi, rdx, rcx, r8, r9,
// xmm0-7, and al for a variadic call). Saves them, resolves, restores them and jumps to the
// function, which returns straight to the caller. On entry rsp is 8 off a 16-byte boundary
// (the caller's return address); rbp and the seven saved registers and 136 bytes keep the call
// to NemarLazyResolve aligned.
asm(R"(
    .pushsection .text
    .globl nemar_lazy_resolve_and_jump
    .hidden nemar_lazy_resolve_and_jump
    .type nemar_lazy_resolve_and_jump, @function
    .p2align 4
nemar_lazy_resolve_and_jump:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    subq $136, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    movq %r10, %rdi
    movl %r11d, %esi
    call NemarLazyResolve
    movq %rax, %r11
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    addq $136, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    popq %rbp
    .cfi_def_cfa %rsp, 8
    jmp *%r11
    .cfi_endproc
    .size nemar_lazy_resolve_and_jump, .-nemar_lazy_resolve_and_jump
    .popsection
)");
