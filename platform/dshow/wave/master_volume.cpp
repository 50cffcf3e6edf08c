// The device's master volume, shared by every process of the device through a 4-byte file in
// the root's run folder that each process maps: a volume set by the shell is heard at once in
// a player's output. Without a device root it is kept in the process.
#include <nemar/master_volume.h>

#include <mmsystem.h>
#include <nemar/device_env.h>
#include <nemar/trace.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::audio {

namespace {

constexpr DWORD kFullVolume = 0xFFFFFFFF;

// The volume word of the current device: mapped from <root>/run/wave_volume, or local.
class VolumeStore {
public:
    std::atomic<DWORD>* Word() {
        std::lock_guard lock(m_mutex);
        if (m_generation != DeviceGeneration()) {
            Unmap();
            m_generation = DeviceGeneration();
            Map();
        }
        return m_mapped ? m_mapped : &m_local;
    }

private:
    // The file holds the volume XOR kFullVolume, so that a new (zero-filled) file means full.
    void Map() {
        std::string root = DeviceRoot();
        if (root.empty())
            return;
        std::string folder = root + "/run";
        mkdir(folder.c_str(), 0755);
        int fd = open((folder + "/wave_volume").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            NEMAR_WARN("no shared volume in %s: kept in this process", folder.c_str());
            return;
        }
        void* mapped = MAP_FAILED;
        if (ftruncate(fd, sizeof(DWORD)) == 0)
            mapped = mmap(nullptr, sizeof(DWORD), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (mapped != MAP_FAILED)
            m_mapped = static_cast<std::atomic<DWORD>*>(mapped);
    }
    void Unmap() {
        if (m_mapped)
            munmap(m_mapped, sizeof(DWORD));
        m_mapped = nullptr;
    }

    std::mutex m_mutex;
    std::uint64_t m_generation = 0;
    std::atomic<DWORD>* m_mapped = nullptr;
    std::atomic<DWORD> m_local{0};
};

static_assert(sizeof(std::atomic<DWORD>) == sizeof(DWORD) &&
              std::atomic<DWORD>::is_always_lock_free);

VolumeStore& Store() {
    static VolumeStore store;
    return store;
}

}  // namespace

DWORD MasterVolume() {
    return Store().Word()->load(std::memory_order_relaxed) ^ kFullVolume;
}

void MasterGains(float* left, float* right) {
    DWORD volume = MasterVolume();
    *left = float(volume & 0xFFFF) / 65535.0f;
    *right = float(volume >> 16) / 65535.0f;
}

}  // namespace nemar::audio

MMRESULT waveOutSetVolume(HWAVEOUT, DWORD volume) {
    nemar::audio::Store().Word()->store(volume ^ nemar::audio::kFullVolume);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT, LPDWORD volume) {
    if (!volume)
        return MMSYSERR_INVALPARAM;
    *volume = nemar::audio::MasterVolume();
    return MMSYSERR_NOERROR;
}
