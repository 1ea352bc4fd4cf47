-- Stock movements. Stock has one truth, the stored lines that move it: the lines of stock
-- bills (IOType 1 into the warehouse CKName, -1 out; the lines of a voided bill, EditFlag
-- -1, move nothing) and the goods sold at the front desk, each line out of the warehouse it
-- names. A front-desk line moves stock when it holds goods (kind 0) or a dish (3), is no
-- room fee, names its warehouse and is not the minimum-consumption top-up; returning,
-- deleting or settling a bill as returned changes its lines and so the stock. The recount
-- of JXC_CKCJB, the stock check and the moving average read these views alone.

-- Every stock movement with its bill's caption and type: the stock check sums them without
-- the bill being saved, the reference guard and the returns read them; the bill finder
-- prints the lines of several bills from it, each with its goods, unit and price.
CREATE VIEW v_cjio AS SELECT L.CKName AS CkName, L.CLCode, L.BillCode, L.Amount, L.IOType, L.RelBillCode, L.SumP,
  L.ID, H.OrderCaption, H.OrderType, L.OrderNo, L.CLName, L.Unit, L.Price
  FROM JXC_IOCKCJB AS L LEFT JOIN JXC_IOCK AS H ON H.Code = L.BillCode
  WHERE L.EditFlag IS NULL OR L.EditFlag > -1
  UNION ALL SELECT X.CKName, X.CLCode, X.BillCode, X.Amount, -1, NULL, X.SumP, X.ID, NULL, NULL,
  X.OrderNo, X.CLName, X.Unit, X.Price
  FROM Hotel_XFMX AS X
  WHERE X.CKName <> '' AND Coalesce(X.MtlType, 0) IN (0, 3) AND Coalesce(X.IsRoom, 0) = 0
    AND Coalesce(X.CLName, '') <> '最低消费补差价';
-- Every stock movement: the recount sums them.
CREATE VIEW v_cjkcYL AS SELECT CKName AS CkName, CLCode, BillCode, Amount, IOType FROM JXC_IOCKCJB
  WHERE EditFlag IS NULL OR EditFlag > -1
  UNION ALL SELECT X.CKName, X.CLCode, X.BillCode, X.Amount, -1 FROM Hotel_XFMX AS X
  WHERE X.CKName <> '' AND Coalesce(X.MtlType, 0) IN (0, 3) AND Coalesce(X.IsRoom, 0) = 0
    AND Coalesce(X.CLName, '') <> '最低消费补差价';
-- Every stock movement with its bill's type, date and ID, the line's position and cost: the
-- moving average replays them in bill order, by date, then bill, then line (a front-desk sale
-- on the day and time it was served). An edited bill keeps its ID and so its place.
CREATE VIEW v_cjkc AS SELECT L.ID, L.CKName AS CkName, L.CLCode, L.BillCode, L.Amount, L.IOType, L.CostPrice,
  H.OrderType, H.BillDate, Coalesce(H.ID, 0) AS BillID, Coalesce(L.OrderNo, 0) AS OrderNo
  FROM JXC_IOCKCJB AS L LEFT JOIN JXC_IOCK AS H ON H.Code = L.BillCode
  WHERE L.EditFlag IS NULL OR L.EditFlag > -1
  UNION ALL SELECT X.ID, X.CKName, X.CLCode, X.BillCode, X.Amount, -1, X.CostPrice, NULL, X.XFDate, 0, 0
  FROM Hotel_XFMX AS X
  WHERE X.CKName <> '' AND Coalesce(X.MtlType, 0) IN (0, 3) AND Coalesce(X.IsRoom, 0) = 0
    AND Coalesce(X.CLName, '') <> '最低消费补差价';
