-- Stock: the stock of every goods in every warehouse (recounted from the movements), the
-- lines of stock bills that move it, their anti-counterfeit codes, and the lines of receipt
-- and payment bills.

CREATE TABLE JXC_CKCJB (
  ID COUNTER,
  CKName TEXT(100),
  CLCode TEXT(50),
  Amount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  GG TEXT(50)
);
CREATE UNIQUE INDEX ux_JXC_CKCJB_CK ON JXC_CKCJB (CKName, CLCode);

-- Lines of stock bills (bill types 21 to 59): IOType 1 into the warehouse CKName, -1 out.
-- The deal price comes before list price and discount: a line loads its prices in column
-- order, and so a free line (discount 0) loads free.
CREATE TABLE JXC_IOCKCJB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  BillCode TEXT(50),
  OrderNo INT DEFAULT 0,
  RowLevel INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  ParentCode TEXT(50),
  IOType INT DEFAULT 0,
  CKName TEXT(100),
  CLCode TEXT(50),
  CLName TEXT(100),
  MtlType INT DEFAULT 0,
  BarCode TEXT(50),
  CodeEx TEXT(50),
  XHType TEXT(100),
  Unit TEXT(20),
  FZUnit TEXT(100),
  PiHao TEXT(50),
  Color TEXT(50),
  SizeEx TEXT(50),
  MoneyType TEXT(20),
  Amount DOUBLE DEFAULT 0,
  AmountExec DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  Cess DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  SumCess DOUBLE DEFAULT 0,
  RelBillCode TEXT(50),
  RelOrderType INT DEFAULT 0,
  RelBillDate DATETIME,
  XFDate TEXT(30),
  XQDate DATETIME,
  SJJHDate DATETIME,
  TDFlag INT DEFAULT 0,
  EmpMan TEXT(50),
  Remark TEXT(250),
  CusText1 TEXT(100),
  CusText2 TEXT(100),
  CusText3 TEXT(100),
  CusText4 TEXT(100),
  CusText5 TEXT(100),
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  Memos TEXT(250),
  EditFlag INT DEFAULT 0
);
-- A line keeps its goods' size group, so that a bill opened again shows its size columns.
ALTER TABLE JXC_IOCKCJB ADD SizeGroupID INT DEFAULT 0;
CREATE INDEX ix_JXC_IOCKCJB_CK ON JXC_IOCKCJB (CKName, CLCode);
CREATE INDEX ix_JXC_IOCKCJB_BillCode ON JXC_IOCKCJB (BillCode);
CREATE INDEX ix_JXC_IOCKCJB_Rel ON JXC_IOCKCJB (RelBillCode, CLCode);

CREATE TABLE JXC_IOCKCJBAnti (
  ID INT PRIMARY KEY,
  BillCode TEXT(50),
  CLCode TEXT(50),
  BarCode TEXT(50),
  AntiCode TEXT(100),
  Amount DOUBLE DEFAULT 0
);
CREATE INDEX ix_JXC_IOCKCJBAnti_Code ON JXC_IOCKCJBAnti (AntiCode);

-- The stock views, which also read the front desk's lines, follow its tables (63_stock_views).

-- Lines of receipt and payment bills: each settles part of one related bill.
CREATE TABLE JXC_SFDetail (
  ID INT PRIMARY KEY,
  BillCode TEXT(50),
  RelBillCode TEXT(50),
  RelBillDate DATETIME,
  RelTotalPrice DOUBLE DEFAULT 0,
  RelOrderType INT DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  BCSFMoney DOUBLE DEFAULT 0,
  Remark TEXT(250),
  Memos MEMO,
  FeeType TEXT(50),
  FeeName TEXT(100),
  EditFlag INT DEFAULT 0
);
CREATE INDEX ix_JXC_SFDetail_BillCode ON JXC_SFDetail (BillCode);
CREATE INDEX ix_JXC_SFDetail_Rel ON JXC_SFDetail (RelBillCode);

-- The discount types of bill headers are dictionary items with their discount factor.
ALTER TABLE Pub_TypeDetail ADD Agio DOUBLE DEFAULT 1;
