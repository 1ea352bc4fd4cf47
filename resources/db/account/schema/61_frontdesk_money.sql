-- Money of the front desk: the part of a payment taken from a member's stored value (so
-- that the member's balance is charged exactly that part), and whether a member card may
-- pay at all ("可用" usable).

ALTER TABLE Hotel_SFB ADD CZKMoney DOUBLE DEFAULT 0;
ALTER TABLE Member ADD UseFlag TEXT(20) DEFAULT '可用';

-- A member's top-up belongs to the department of the till that took it, so that the
-- department's takings and handover count it.
ALTER TABLE Mem_Pay ADD OutDepartMent TEXT(50);
