#pragma once
// While one lives, this process may not make a file larger than the bytes given: a write past
// it fails with EFBIG (its signal ignored), as a write to a full disk fails, for tests of what
// a failed write says and leaves behind.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_set = getrlimit(RLIMIT_FSIZE, &m_was) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_was;
        small.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_was);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool IsSet() const { return m_set; }

  private:
    rlimit m_was{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};
