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
