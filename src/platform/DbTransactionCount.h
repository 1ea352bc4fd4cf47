#pragma once
// How many connections of the process have a transaction open right now. A message box
// shown while one is open would keep the database locked, for every workstation, for as
// long as the box stands: the message service warns when that happens, and the tests turn
// the warning into a failure.

int OpenDbTransactions();

// For tests that play a second workstation inside this process: while one of these lives,
// one open transaction counts as the other workstation's, not as this program's own.
class OtherWorkstationTransaction
{
public:
    OtherWorkstationTransaction();
    ~OtherWorkstationTransaction();
    OtherWorkstationTransaction(const OtherWorkstationTransaction &) = delete;
    OtherWorkstationTransaction &operator=(const OtherWorkstationTransaction &) = delete;
};
