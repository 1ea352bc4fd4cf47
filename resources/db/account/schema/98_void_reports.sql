-- Each line with its guest bill's stay state, settlement time and room flag, and LiveLine:
-- 1 for a line that stands, 0 for a voided line and for the line that reverses it. Counts of
-- lines read LiveLine; sums read every line, where a voided line and its reversal cancel out.
-- Made again after the lines got their void flag, so that the flag is among the columns.
DROP VIEW v_HotelXF;
CREATE VIEW v_HotelXF AS SELECT L.*, L.Remark AS XFRemark, B.RZState, B.EndDate, B.IsHotel,
  CASE WHEN COALESCE(L.VoidFlag, 0) = 0 THEN 1 ELSE 0 END AS LiveLine
  FROM Hotel_XFMX L LEFT JOIN Hotel_BKKD B ON B.BillCode = L.BillCode;
