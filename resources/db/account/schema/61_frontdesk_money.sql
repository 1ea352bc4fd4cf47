-- Money of the front desk: the part of a payment taken from a member's stored value (so
-- that the member's balance is charged exactly that part), and whether a member card may
-- pay at all ("可用" usable).

ALTER TABLE Hotel_SFB ADD CZKMoney DOUBLE DEFAULT 0;
-- What was put on account and paid later: the code of the payment that paid it, written on
-- the row that put it on account (its state, mode and money stay as its shift left them).
ALTER TABLE Hotel_SFB ADD GZPayCode TEXT(50);
-- Who signed for the signed amount (QDMoney): the operator whose name and password the
-- settlement's signing frame verified.
ALTER TABLE Hotel_SFB ADD QDMan TEXT(50);
ALTER TABLE Member ADD UseFlag TEXT(20) DEFAULT '可用';

-- A member's top-up belongs to the department of the till that took it, so that the
-- department's takings and handover count it.
ALTER TABLE Mem_Pay ADD OutDepartMent TEXT(50);

-- A handover's money by payment mode ("本班收款明细") as it was handed over, for its sheet:
-- deposits, settlement money, top-ups, what the mode took, what the stored value paid and
-- what was left on account; the last line (合计) adds them up.
CREATE TABLE Hotel_JBMode (
  ID INT PRIMARY KEY,
  JBID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  SKMode TEXT(50),
  YJMoney DOUBLE DEFAULT 0,
  SKMoney DOUBLE DEFAULT 0,
  CZMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  CZKMoney DOUBLE DEFAULT 0,
  GZMoney DOUBLE DEFAULT 0
);
CREATE INDEX ix_Hotel_JBMode_JBID ON Hotel_JBMode (JBID);
