-- Review opinions of bills: one row per opinion, linked to the bill by its code.

CREATE TABLE JXC_OrderAuth (
  ID INT PRIMARY KEY,
  BillCode TEXT(50),
  AuthMan TEXT(50),
  AuthDate DATETIME,
  AuthCont TEXT(255),
  AuthMemo TEXT(255)
);
CREATE INDEX IX_JXC_OrderAuth_BillCode ON JXC_OrderAuth (BillCode);

-- How often each bill was printed. The executed flag of the header (FlagE) keeps its own
-- meaning; a header stored with FlagE above 0 by an earlier print still counts as printed.
CREATE TABLE JXC_OrderPrint (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  BillCode TEXT(50),
  PrintCount INT DEFAULT 0,
  PrintMan TEXT(50),
  PrintDate DATETIME
);
CREATE UNIQUE INDEX UX_JXC_OrderPrint_Bill ON JXC_OrderPrint (OrderType, BillCode);
