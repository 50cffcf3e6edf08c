// A disk that fills up, for the tests of writers: while a FileSizeLimit lives, no file of this
// process grows past the given size, and a write that would fails as on a full disk (the file
// keeps what fitted). The process's own limit is changed (child processes started meanwhile
// inherit it), so it is meant for the few lines of one test.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace nemar::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) {
        // Past the limit the kernel also sends SIGXFSZ, which would end the test process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test should then fail, not pass untested).
    bool Set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace nemar::testing
