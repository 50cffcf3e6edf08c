// An open file: the host descriptor behind a file HANDLE, with the access it was opened for.
// The descriptor's own offset is the file position, so duplicated handles share it and a read
// or write moves it atomically, as on the device.
#pragma once

#include "kernel/kernel_object.h"

#include <string>

namespace nemar::kernel {

class FileObject : public KernelObject {
public:
    FileObject(int fd, bool canRead, bool canWrite, DWORD shareMode, std::string hostPath)
        : KernelObject(ObjectKind::File),
          m_fd(fd),
          m_canRead(canRead),
          m_canWrite(canWrite),
          m_shareMode(shareMode),
          m_hostPath(std::move(hostPath)) {}
    ~FileObject() override;

    int Fd() const { return m_fd; }
    bool CanRead() const { return m_canRead; }
    bool CanWrite() const { return m_canWrite; }
    DWORD ShareMode() const { return m_shareMode; }  // recorded, not enforced
    const std::string& HostPath() const { return m_hostPath; }

private:
    int m_fd;
    bool m_canRead;
    bool m_canWrite;
    DWORD m_shareMode;
    std::string m_hostPath;
};

}  // namespace nemar::kernel
