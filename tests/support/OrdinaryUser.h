#pragma once
// While one lives, the calling thread meets file permissions as its user does: the system
// administrator's power to read and write any file whatever its mode and owner
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) is set aside, and given back at its end.
// Tests run as root show with it what a workstation of an ordinary user meets: a file of
// another user, or one made read-only, cannot be opened for writing. Capabilities belong to a
// thread, so nothing else of the process is touched. For an ordinary user it changes nothing.
// OtherUser() is a user ID that is not this one, for files "of another user" (chown needs
// root: CanGiveAway() tells whether the test may give files away).

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class OrdinaryUser
{
  public:
    OrdinaryUser()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_set = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~OrdinaryUser()
    {
        if (m_set)
            syscall(SYS_capset, &m_header, m_saved);
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    static bool CanGiveAway() { return geteuid() == 0; }
    static uid_t OtherUser() { return geteuid() == 65534 ? 65533 : 65534; }

  private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_set = false;
};
