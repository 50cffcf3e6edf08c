// SurfaceBuffer over memfd_create and mmap.
#include "surface_buffer.h"

#include <nemar/trace.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

// Gives each surface an anonymous memory file and one shared, writable mapping of it. Create sizes
// the file, seals that size, maps it and only then builds the object, so a constructed surface
// holds both the descriptor and the mapping until its destructor releases them. CopyFrom works on
// two such mappings and needs no descriptor.
NEMAR_TRACE_CHANNEL(user);

namespace nemar::user {

std::shared_ptr<SurfaceBuffer> SurfaceBuffer::Create(int width, int height) {
    // 16384 is far above the largest output (1920x1080) and keeps the byte size in range.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    static std::atomic<std::uint32_t> nextSerial{1};
    const std::uint32_t serial = nextSerial.fetch_add(1);
    const std::string name = "nemar-surface-" + std::to_string(serial);
    int fd = memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        NEMAR_ERR("memfd_create: %s", std::strerror(errno));
        return nullptr;
    }
    // The seals must come after ftruncate: a new memfd is empty, and F_SEAL_GROW would stop it
    // from ever getting its size.
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0 ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0) {
        NEMAR_ERR("sizing a %dx%d surface: %s", width, height, std::strerror(errno));
        close(fd);
        return nullptr;
    }
    void* bits = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (bits == MAP_FAILED) {
        NEMAR_ERR("mapping a %dx%d surface: %s", width, height, std::strerror(errno));
        close(fd);
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot call it. From here the object owns
    // both fd and bits.
    return std::shared_ptr<SurfaceBuffer>(
        new SurfaceBuffer(fd, serial, static_cast<std::uint32_t*>(bits), width, height));
}

SurfaceBuffer::~SurfaceBuffer() {
    munmap(m_bits, static_cast<std::size_t>(m_width) * m_height * 4);
    close(m_fd);
}

void SurfaceBuffer::CopyFrom(const SurfaceBuffer& other) {
    const int rows = std::min(m_height, other.m_height);
    // Rows are copied one at a time because the strides may differ: from 800 to 720 pixels wide,
    // each row copies 720 * 4 = 2880 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(std::min(m_width, other.m_width)) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(m_bits + static_cast<std::size_t>(y) * m_width,
                    other.m_bits + static_cast<std::size_t>(y) * other.m_width, rowBytes);
}

}  // namespace nemar::user
