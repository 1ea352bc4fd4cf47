#pragma once
// Workstations opening one account set at once take turns at bringing it to their version: the
// one that has the turn upgrades the set (and backs it up first), the others wait for their turn
// and find it upgraded. On the server the turn is a lock of the set's database (an advisory
// lock of the connection's session); on a local file a lock of a byte of its users file
// (FileUsers.h) that only the turn takes, held by a description of the file of its own. Either
// ends with its process. The connection must be open; the turn is held until the object goes.
// Where it cannot be had (a users file this user may only read, a server that refuses), the
// opening goes on without it, as alone.

class DbAdo;

class UpgradeTurn
{
  public:
    explicit UpgradeTurn(DbAdo &db); // waits for the turn
    ~UpgradeTurn();
    UpgradeTurn(const UpgradeTurn &) = delete;
    UpgradeTurn &operator=(const UpgradeTurn &) = delete;
    bool IsHeld() const { return m_fd >= 0 || m_server; }

  private:
    DbAdo &m_db;
    int m_fd = -1;
    bool m_server = false;
};
