-- The front desk's report tables and what they read: room figures by guest source and by
-- room group, the rankings of items and payment modes, the year comparison, and the guest
-- bill's area and reservation log.
--
-- The report tables are the shapes of the work tables the analyses fill per window; OrderNo
-- keeps data rows, total row and item rows in that order.

ALTER TABLE Hotel_BKKD ADD CusArea TEXT(50);

-- Reservation log: one row per reservation event (a caption such as "预定入住").
CREATE TABLE Hotel_YDGL (
  ID COUNTER,
  BillCode TEXT(50),
  Code TEXT(50),
  BillDate DATETIME,
  BeginDate DATETIME,
  OrderCaption TEXT(50),
  BillMan TEXT(50),
  Remark TEXT(250)
);

CREATE TABLE Anly_Hotel_BKLY (
  OrderNo INT DEFAULT 0,
  Name TEXT(120),
  MonFJS DOUBLE DEFAULT 0,
  MonSJSR DOUBLE DEFAULT 0,
  MonPerPrice DOUBLE DEFAULT 0,
  MonKFL DOUBLE DEFAULT 0,
  DayFJS DOUBLE DEFAULT 0,
  DaySJSR DOUBLE DEFAULT 0,
  DayPerPrice DOUBLE DEFAULT 0,
  DayKFL DOUBLE DEFAULT 0
);

CREATE TABLE Anly_Hotel_FJLX (
  OrderNo INT DEFAULT 0,
  Name TEXT(120),
  MonFJS DOUBLE DEFAULT 0,
  MonSJSR DOUBLE DEFAULT 0,
  MonPerPrice DOUBLE DEFAULT 0,
  MonKFL DOUBLE DEFAULT 0,
  DayFJS DOUBLE DEFAULT 0,
  DaySJSR DOUBLE DEFAULT 0,
  DayPerPrice DOUBLE DEFAULT 0,
  DayKFL DOUBLE DEFAULT 0
);

CREATE TABLE Anly_Hotel_PHB_I (
  OrderNo INT DEFAULT 0,
  Name TEXT(120),
  SumCount DOUBLE DEFAULT 0,
  SumJZ DOUBLE DEFAULT 0,
  SumYHMoney DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0
);

-- One row per payment mode: the bills settled by it (count, list value, discount, charged
-- value) and the money it took (deposits, settlements, top-ups; SKMoney their sum, 0 for a
-- mode that takes no money) and left owing on account.
CREATE TABLE Anly_Hotel_PHB_O (
  OrderNo INT DEFAULT 0,
  Name TEXT(120),
  SumCount DOUBLE DEFAULT 0,
  SumJZ DOUBLE DEFAULT 0,
  SumYHMoney DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  CZMoney DOUBLE DEFAULT 0,
  GZMoney DOUBLE DEFAULT 0,
  SKMoney DOUBLE DEFAULT 0
);

CREATE TABLE Anly_Hotel_Year (
  MonthEx INT DEFAULT 0,
  SumFJS DOUBLE DEFAULT 0,
  SumKFL DOUBLE DEFAULT 0,
  SumFJFY DOUBLE DEFAULT 0,
  PerPrice DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  SumFJSPre DOUBLE DEFAULT 0,
  SumKFLPre DOUBLE DEFAULT 0,
  SumFJFYPre DOUBLE DEFAULT 0,
  PerPricePre DOUBLE DEFAULT 0,
  SumPricePre DOUBLE DEFAULT 0
);

-- The year comparison reads the consumption lines by their own date (the index on
-- Hotel_XFMX.XFDate comes with the goods and money analyses).
CREATE INDEX ix_Hotel_BKKD_EndDate ON Hotel_BKKD (EndDate);
