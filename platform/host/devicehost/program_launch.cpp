// Spawning the device's programs (see program_launch.h).
#include "devicehost/program_launch.h"

#include "kernel/device_path.h"

#include <nemar/utf.h>
#include <winerror.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <vector>

extern char** environ;

namespace nemar::host {

namespace {

DWORD ErrorOfSpawn(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOEXEC:
        case ELIBBAD:
            return ERROR_BAD_EXE_FORMAT;
        default:
            return ERROR_NOT_ENOUGH_MEMORY;
    }
}

bool IsDeviceVariable(const char* entry) {
    for (const char* name : {"NEMAR_ROOT=", "NEMAR_HOST=", "NEMAR_COMMAND_LINE="}) {
        if (std::strncmp(entry, name, std::strlen(name)) == 0)
            return true;
    }
    return false;
}

// devicehost's own environment (for PATH, NEMAR_DEBUG, DISPLAY...) with the device's values.
std::vector<std::string> ProgramEnvironment(const Launch& launch) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!IsDeviceVariable(*entry))
            environment.emplace_back(*entry);
    }
    environment.push_back("NEMAR_ROOT=" + launch.root);
    environment.push_back("NEMAR_HOST=" + launch.hostSocket);
    environment.push_back(std::string(kCommandLineVariable) + "=" +
                          Utf16ToUtf8(launch.commandLine));
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A program that a program of the device wrote (the updater the shell unpacks from a firmware
// package) is created without an execute bit, yet the device runs any program file. An ELF image
// gets the execute bits of its read bits; any other file stays as it is and fails as before.
void MakeProgramRunnable(const std::string& hostPath, mode_t mode) {
    if (mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return;
    char magic[4] = {};
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        return;
    size_t read = std::fread(magic, 1, sizeof(magic), file);
    std::fclose(file);
    if (read == sizeof(magic) && std::memcmp(magic, "\x7f" "ELF", sizeof(magic)) == 0)
        ::chmod(hostPath.c_str(), mode | ((mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2));
}

}  // namespace

DWORD LaunchProgram(const Launch& launch, pid_t* pid, std::u16string* storedPath) {
    // A bare program name is one of \Windows, as the device looks for it.
    std::u16string devicePath(launch.devicePath);
    if (devicePath.find_first_of(u"\\/") == std::u16string::npos)
        devicePath = u"\\Windows\\" + devicePath;
    MappedPath mapped;
    DWORD error = MapDevicePath(launch.root, devicePath, mapped);
    // The device reports a program that is not there the same way whichever part is missing.
    if (error == ERROR_PATH_NOT_FOUND || (error == 0 && !mapped.exists))
        return ERROR_FILE_NOT_FOUND;
    if (error != 0)
        return error;
    struct stat info {};
    if (::stat(mapped.hostPath.c_str(), &info) != 0)
        return ERROR_FILE_NOT_FOUND;
    if (!S_ISREG(info.st_mode))
        return ERROR_ACCESS_DENIED;
    MakeProgramRunnable(mapped.hostPath, info.st_mode);

    std::vector<std::string> arguments{mapped.hostPath};
    if (!launch.commandLine.empty())
        arguments.push_back(Utf16ToUtf8(launch.commandLine));  // for ps; main() reads the variable
    std::vector<std::string> environment = ProgramEnvironment(launch);
    auto argv = Pointers(arguments);
    auto envp = Pointers(environment);

    // devicehost ignores SIGPIPE; a program starts with the default dispositions and no
    // blocked signals, as any freshly started program does.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int rc = posix_spawn(pid, mapped.hostPath.c_str(), nullptr, &attributes, argv.data(),
                         envp.data());
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        return ErrorOfSpawn(rc);
    *storedPath = HostPathToDevicePath(launch.root, mapped.hostPath).value_or(devicePath);
    return 0;
}

}  // namespace nemar::host
