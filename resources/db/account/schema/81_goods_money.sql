-- Goods movement, prices, receivables and money analyses: their shared work tables (each
-- analysis works in a temporary copy of its own), the views they read and the indexes that
-- let a period be read as a date range.

-- The stock ledger: an opening line, the movements and a closing line per goods (and
-- warehouse). RowKind orders the lines of one goods: 0 opening, 1 movement, 2 closing.
CREATE TABLE Anly_CJMX (
  RowKind INT DEFAULT 1,
  CKName TEXT(100),
  CLCode TEXT(50),
  Unit TEXT(20),
  CLName TEXT(100),
  XHType TEXT(100),
  Color TEXT(50),
  SizeEx TEXT(50),
  CodeEx TEXT(50),
  Customer TEXT(100),
  BillCode TEXT(50),
  OrderType INT,
  OrderCaption TEXT(100),
  BillDate DATETIME,
  Amount DOUBLE,
  SumP DOUBLE,
  CostPrice DOUBLE,
  Price DOUBLE,
  CusVal1 DOUBLE,
  CusVal2 DOUBLE,
  CusVal3 DOUBLE,
  CusText1 TEXT(100),
  CusText2 TEXT(100),
  CusText3 TEXT(100),
  PiHao TEXT(50),
  CusText4 TEXT(100),
  CusText5 TEXT(100),
  Memos TEXT(250),
  Remark TEXT(250),
  InDepartment TEXT(50),
  OutDepartment TEXT(50)
);

-- A month or quarter against the one before it, per goods.
CREATE TABLE Anly_IOAmountByPeriod (
  CLCode TEXT(50),
  Unit TEXT(20),
  CLName TEXT(100),
  XHType TEXT(100),
  Color TEXT(50),
  SizeEx TEXT(50),
  CodeEx TEXT(50),
  PreAmount DOUBLE DEFAULT 0,
  PreSumPrice DOUBLE DEFAULT 0,
  SumAmount DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  IncAmount DOUBLE DEFAULT 0,
  IncSumPrice DOUBLE DEFAULT 0,
  PerAmount DOUBLE,
  PerSumPrice DOUBLE
);

-- Sales of one year, one row per month.
CREATE TABLE Anly_SaleInYear (
  Month INT,
  SumCJPrice DOUBLE DEFAULT 0,
  SumAmount DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  SumCostPrice DOUBLE DEFAULT 0,
  SumCessP DOUBLE DEFAULT 0,
  SumGain DOUBLE DEFAULT 0,
  IncSumGain DOUBLE DEFAULT 0,
  PerSumGain DOUBLE DEFAULT 0
);

-- Receivables (Customer) or payables (Vender) per partner over a period.
CREATE TABLE Anly_YSF (
  Customer TEXT(100),
  Vender TEXT(100),
  QCMoney DOUBLE DEFAULT 0,
  BQMoney DOUBLE DEFAULT 0,
  BQSFMoney DOUBLE DEFAULT 0,
  QMMoney DOUBLE DEFAULT 0
);

-- Open amounts of sales or purchase bills per partner by days overdue.
CREATE TABLE Anly_SFB (
  Customer TEXT(100),
  Vender TEXT(100),
  Days1 DOUBLE DEFAULT 0,
  Days2 DOUBLE DEFAULT 0,
  Days3 DOUBLE DEFAULT 0,
  Days4 DOUBLE DEFAULT 0,
  Days5 DOUBLE DEFAULT 0,
  Days6 DOUBLE DEFAULT 0,
  Days7 DOUBLE DEFAULT 0,
  Days8 DOUBLE DEFAULT 0,
  Days9 DOUBLE DEFAULT 0
);

-- Bank and cash accounts over a period.
CREATE TABLE Anly_BankSumByPeriod (
  OrderNo INT DEFAULT 0,
  AccountName TEXT(100),
  BankAccount TEXT(100),
  QCMoney DOUBLE DEFAULT 0,
  BQMoneyIn DOUBLE DEFAULT 0,
  BQMoneyOut DOUBLE DEFAULT 0,
  QMMoney DOUBLE DEFAULT 0
);

-- Purchases or sales per partner, converted into base currencies.
CREATE TABLE Anly_IO_MoneyType (
  CorpCode TEXT(50),
  MoneyType TEXT(20),
  Vender TEXT(100),
  Customer TEXT(100),
  SumAmount DOUBLE DEFAULT 0,
  SumHK DOUBLE DEFAULT 0,
  SumCessP DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0
);

-- Periods are read as date ranges over the bill dates.
CREATE INDEX ix_JXC_IOCK_BillDate ON JXC_IOCK (BillDate);
CREATE INDEX ix_JXC_SFB_BillDate ON JXC_SFB (BillDate);
CREATE INDEX ix_Hotel_XFMX_XFDate ON Hotel_XFMX (XFDate);

-- Every stock movement with the line's goods, bill, party, prices and custom values: the
-- stock ledger reads them all, the stock summary and the recount the columns they name (the
-- first five keep their names and order). Key texts other than the code are never null, so
-- that a goods groups as one whether its lines left a text empty or unset.
DROP VIEW v_cjkcYL;
CREATE VIEW v_cjkcYL AS SELECT L.CKName AS CkName, L.CLCode, L.BillCode, L.Amount, L.IOType,
  Coalesce(L.Unit, '') AS Unit, Coalesce(L.CLName, '') AS CLName, Coalesce(L.XHType, '') AS XHType,
  Coalesce(L.Color, '') AS Color, Coalesce(L.SizeEx, '') AS SizeEx, Coalesce(L.CodeEx, '') AS CodeEx,
  H.BillDate, H.OrderType, H.OrderCaption, H.Customer, L.CostPrice, L.Price, L.SumP, L.SumCess,
  L.CusVal1, L.CusVal2, L.CusVal3, L.CusText1, L.CusText2, L.CusText3, L.PiHao, L.CusText4, L.CusText5,
  L.Memos, L.Remark, H.InDepartment, H.OutDepartment
  FROM JXC_IOCKCJB AS L LEFT JOIN JXC_IOCK AS H ON H.Code = L.BillCode
  WHERE L.EditFlag IS NULL OR L.EditFlag > -1
  UNION ALL SELECT X.CKName, X.CLCode, X.BillCode, X.Amount, -1,
  Coalesce(X.Unit, ''), Coalesce(X.CLName, ''), '', '', '', Coalesce(X.CodeEx, ''),
  X.XFDate, NULL, '前台消费', NULL, X.CostPrice, X.Price, X.SumP, 0,
  0, 0, 0, X.CusText1, X.CusText2, NULL, NULL, NULL, NULL,
  NULL, X.Remark, NULL, NULL
  FROM Hotel_XFMX AS X
  WHERE X.CKName <> '' AND Coalesce(X.MtlType, 0) IN (0, 3) AND Coalesce(X.IsRoom, 0) = 0
    AND Coalesce(X.CLName, '') <> '最低消费补差价';

-- Money owed per partner: sales bills raise a customer's balance, sales returns and receipts
-- settle it; purchase bills raise a vendor's balance, purchase returns and payments settle
-- it. Voided bills owe nothing.
CREATE VIEW v_ysfb AS SELECT Customer, '' AS Vender, BillDate, TotalPrice AS TotalPriceIn, 0 AS TotalPriceOut
  FROM JXC_IOCK WHERE OrderType = 41 AND (FlagE IS NULL OR FlagE <> -1)
  UNION ALL SELECT Customer, '', BillDate, 0, TotalPrice
  FROM JXC_IOCK WHERE OrderType = 42 AND (FlagE IS NULL OR FlagE <> -1)
  UNION ALL SELECT Customer, '', BillDate, 0, TotalPrice
  FROM JXC_SFB WHERE OrderType = 81 AND (FlagE IS NULL OR FlagE <> -1)
  UNION ALL SELECT '', Vender, BillDate, TotalPrice, 0
  FROM JXC_IOCK WHERE OrderType = 31 AND (FlagE IS NULL OR FlagE <> -1)
  UNION ALL SELECT '', Vender, BillDate, 0, TotalPrice
  FROM JXC_IOCK WHERE OrderType = 33 AND (FlagE IS NULL OR FlagE <> -1)
  UNION ALL SELECT '', Vender, BillDate, 0, TotalPrice
  FROM JXC_SFB WHERE OrderType = 71 AND (FlagE IS NULL OR FlagE <> -1);

-- Money movements per bank or cash account: money received into InAccount, paid out of
-- OutAccount (a transfer does both); TotalPriceReal is the net.
CREATE VIEW v_sfbUnion AS SELECT InAccount AS AccountName, BillDate, TotalPrice AS TotalPriceIn,
  0 AS TotalPriceOut, TotalPrice AS TotalPriceReal
  FROM JXC_SFB WHERE InAccount <> '' AND (FlagE IS NULL OR FlagE <> -1)
  UNION ALL SELECT OutAccount, BillDate, 0, TotalPrice, -1 * TotalPrice
  FROM JXC_SFB WHERE OutAccount <> '' AND (FlagE IS NULL OR FlagE <> -1);
