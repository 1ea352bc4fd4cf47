-- The front desk's lists of payments: each payment row with the place and room flag of its
-- first guest bill (a payment may settle the bills of several linked places).
CREATE VIEW v_HotelSFB AS SELECT S.*,
  (SELECT MIN(B.Code) FROM Hotel_BKKD B WHERE B.RelBillCode = S.BillCode) AS Code,
  COALESCE((SELECT MAX(B.IsHotel) FROM Hotel_BKKD B WHERE B.RelBillCode = S.BillCode), 0) AS IsHotel
  FROM Hotel_SFB S;

-- Payments still on account: put on account and not paid since.
CREATE VIEW v_HotelGZ AS SELECT * FROM v_HotelSFB WHERE JSState = '挂账' AND COALESCE(GZPayCode, '') = '';

-- Settled guest bills: one row per guest bill with its settlement (BillCode) and its own
-- code (KDBillCode). A settlement of merged places closes several guest bills at once: its
-- amount stands on the first of them only, so that the list's sum counts it once. A bill put
-- on account shows once it is paid, as the cashier who settled it left it: on account.
CREATE VIEW v_HotelHistory AS SELECT B.ID, S.BillDate, S.BillCode, B.BillCode AS KDBillCode, B.Code, B.Name,
  B.GroupName, B.BeginDate, B.EndDate, B.TotalPrice,
  CASE WHEN B.ID = (SELECT MIN(F.ID) FROM Hotel_BKKD F WHERE F.RelBillCode = S.BillCode) THEN S.TotalPrice ELSE 0 END AS JZMoney,
  CASE WHEN S.JSState = '挂账' THEN '挂账' ELSE S.SKMode END AS SKMode, S.Customer, S.BillMan, B.IsHotel
  FROM Hotel_SFB S INNER JOIN Hotel_BKKD B ON B.RelBillCode = S.BillCode
  WHERE S.JSState = '已结账' OR (S.JSState = '挂账' AND COALESCE(S.GZPayCode, '') <> '');
