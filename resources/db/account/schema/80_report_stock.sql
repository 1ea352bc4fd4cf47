-- Stock analyses: the work table shape they share and the views of goods lines they read.

-- The stock summary's columns (the purchase-sales summary and the stocktake fill reuse
-- them). Every analysis works in a private temporary copy of this table; the table itself
-- stays empty.
CREATE TABLE Anly_CKCJB (
  CKName TEXT(100),
  CLCode TEXT(50),
  Unit TEXT(20),
  CLName TEXT(100),
  XHType TEXT(100),
  Color TEXT(50),
  SizeEx TEXT(50),
  CodeEx TEXT(50),
  QCAmount DOUBLE DEFAULT 0,
  QCSumPrice DOUBLE DEFAULT 0,
  QCCusVal1 DOUBLE DEFAULT 0,
  QCCusVal2 DOUBLE DEFAULT 0,
  QCCusVal3 DOUBLE DEFAULT 0,
  BQAmountIn DOUBLE DEFAULT 0,
  BQSumPriceIn DOUBLE DEFAULT 0,
  BQCusValIn1 DOUBLE DEFAULT 0,
  BQCusValIn2 DOUBLE DEFAULT 0,
  BQCusValIn3 DOUBLE DEFAULT 0,
  BQAmountOut DOUBLE DEFAULT 0,
  BQSumPriceOut DOUBLE DEFAULT 0,
  BQCusValOut1 DOUBLE DEFAULT 0,
  BQCusValOut2 DOUBLE DEFAULT 0,
  BQCusValOut3 DOUBLE DEFAULT 0,
  BQAmount DOUBLE DEFAULT 0,
  BQSumPrice DOUBLE DEFAULT 0,
  BQCusVal1 DOUBLE DEFAULT 0,
  BQCusVal2 DOUBLE DEFAULT 0,
  BQCusVal3 DOUBLE DEFAULT 0,
  QMAmount DOUBLE DEFAULT 0,
  QMSumPrice DOUBLE DEFAULT 0,
  QMCusVal1 DOUBLE DEFAULT 0,
  QMCusVal2 DOUBLE DEFAULT 0,
  QMCusVal3 DOUBLE DEFAULT 0
);

-- Every stock movement with the whole goods key, value, tax and custom values besides the
-- columns the moving average reads (which keep their names and order). Key texts other than
-- the code are never null, so that a goods groups as one row whether its lines left a text
-- empty or unset.
DROP VIEW v_cjkc;
CREATE VIEW v_cjkc AS SELECT L.ID, L.CKName AS CkName, L.CLCode, L.BillCode, L.Amount, L.IOType, L.CostPrice,
  H.OrderType, H.BillDate, Coalesce(H.ID, 0) AS BillID, Coalesce(L.OrderNo, 0) AS OrderNo,
  Coalesce(L.Unit, '') AS Unit, Coalesce(L.CLName, '') AS CLName, Coalesce(L.XHType, '') AS XHType,
  Coalesce(L.Color, '') AS Color, Coalesce(L.SizeEx, '') AS SizeEx, Coalesce(L.CodeEx, '') AS CodeEx,
  L.SumP, L.SumCess, L.CusVal1, L.CusVal2, L.CusVal3
  FROM JXC_IOCKCJB AS L LEFT JOIN JXC_IOCK AS H ON H.Code = L.BillCode
  WHERE L.EditFlag IS NULL OR L.EditFlag > -1
  UNION ALL SELECT X.ID, X.CKName, X.CLCode, X.BillCode, X.Amount, -1, X.CostPrice, NULL, X.XFDate, 0, 0,
  Coalesce(X.Unit, ''), Coalesce(X.CLName, ''), '', '', '', Coalesce(X.CodeEx, ''),
  X.SumP, 0, 0, 0, 0
  FROM Hotel_XFMX AS X
  WHERE X.CKName <> '' AND Coalesce(X.MtlType, 0) IN (0, 3) AND Coalesce(X.IsRoom, 0) = 0
    AND Coalesce(X.CLName, '') <> '最低消费补差价';

-- Goods lines of the receiving side: purchase bills (types 31 to 39) with their bill's date
-- and partners, and the bill's code, audit flag, maker and void flag (the bill finder picks
-- lines of earlier bills by them).
CREATE VIEW v_cjStock AS SELECT L.ID, L.BillCode, H.OrderType, H.BillDate, L.CKName AS CkName, L.CLCode,
  Coalesce(L.Unit, '') AS Unit, Coalesce(L.CLName, '') AS CLName, Coalesce(L.XHType, '') AS XHType,
  Coalesce(L.Color, '') AS Color, Coalesce(L.SizeEx, '') AS SizeEx, Coalesce(L.CodeEx, '') AS CodeEx,
  L.IOType, L.Amount, L.Price, L.CostPrice, L.CJPrice, L.SumP, L.SumCess, H.Vender, H.Customer,
  L.Amount AS AmountReal, L.SumCess AS SumCessReal, L.SumP AS SumPReal,
  H.Code, H.CheckFlag, H.BillMan, H.FlagE
  FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON H.Code = L.BillCode
  WHERE (L.EditFlag IS NULL OR L.EditFlag > -1) AND H.OrderType >= 31 AND H.OrderType <= 39;

-- Goods lines of the sales side: sales bills (types 41 to 49) and the goods sold at the front
-- desk (out of the warehouse each line names, on the day and time it was served).
CREATE VIEW v_cjSale AS SELECT L.ID, L.BillCode, H.OrderType, H.BillDate, L.CKName AS CkName, L.CLCode,
  Coalesce(L.Unit, '') AS Unit, Coalesce(L.CLName, '') AS CLName, Coalesce(L.XHType, '') AS XHType,
  Coalesce(L.Color, '') AS Color, Coalesce(L.SizeEx, '') AS SizeEx, Coalesce(L.CodeEx, '') AS CodeEx,
  L.IOType, L.Amount, L.Price, L.CostPrice, L.CJPrice, L.SumP, L.SumCess, H.Vender, H.Customer,
  L.Amount AS AmountReal, L.SumCess AS SumCessReal, L.SumP AS SumPReal,
  H.Code, H.CheckFlag, H.BillMan, H.FlagE
  FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON H.Code = L.BillCode
  WHERE (L.EditFlag IS NULL OR L.EditFlag > -1) AND H.OrderType >= 41 AND H.OrderType <= 49
  UNION ALL SELECT X.ID, X.BillCode, NULL, X.XFDate, X.CKName, X.CLCode,
  Coalesce(X.Unit, ''), Coalesce(X.CLName, ''), '', '', '', Coalesce(X.CodeEx, ''),
  -1, X.Amount, X.Price, X.CostPrice, X.CJPrice, X.SumP, 0, NULL, NULL,
  X.Amount, 0, X.SumP,
  X.BillCode, 0, NULL, 0
  FROM Hotel_XFMX AS X
  WHERE X.CKName <> '' AND Coalesce(X.MtlType, 0) IN (0, 3) AND Coalesce(X.IsRoom, 0) = 0
    AND Coalesce(X.CLName, '') <> '最低消费补差价';
