// Kills in the middle of writes (see nemar/testing/kill_points.h).
#include <nemar/testing/kill_points.h>

#include <cstdlib>
#include <thread>

namespace nemar::testing {

std::uint32_t KillAfterAcknowledged(const std::vector<std::string>& argv,
                                    const ChildProcess::Options& options, unsigned acks,
                                    std::chrono::microseconds extra) {
    ChildProcess writer(argv, options);
    std::uint32_t last = 0;
    for (unsigned i = 0; i < acks; ++i) {
        std::string line = writer.ReadLine();
        if (line.empty())
            break;
        last = static_cast<std::uint32_t>(std::strtoul(line.c_str(), nullptr, 10));
    }
    // Not a wait for a condition: the moment of the kill is what the caller chose at random.
    std::this_thread::sleep_for(extra);
    writer.Kill();
    // Numbers printed before the kill are acknowledged too, even when not read yet.
    for (std::string line = writer.ReadLine(); !line.empty(); line = writer.ReadLine())
        last = static_cast<std::uint32_t>(std::strtoul(line.c_str(), nullptr, 10));
    return last;
}

unsigned long KillTestSetting(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 0) : fallback;
}

}  // namespace nemar::testing
