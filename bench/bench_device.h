// A device for the benchmarks that need one: a fresh temporary root served by a devicehost on a
// thread of the benchmark, which the benchmark and the peers it starts belong to.
#pragma once

#include <nemar/testing/in_process_device.h>
#include <nemar/testing/temp_folder.h>

class BenchDevice {
public:
    BenchDevice() : m_root("nemar-bench"), m_device(m_root.Path()) {
        m_ready = !m_root.Path().empty() && m_device.Start() == 0;
    }
    bool Ready() const { return m_ready; }

private:
    nemar::testing::TempFolder m_root;
    nemar::testing::InProcessDevice m_device;
    bool m_ready = false;
};
