-- The computed analyses show the condition their figures need: a date range for the
-- period analyses, a year for the yearly ones, a year and a month for the month comparison.
UPDATE AnlyList SET SqlConType = 0 WHERE GridType IN (51, 61, 65, 73, 74, 75, 76, 420, 423, 81, 82, 83, 84, 405, 413, 415, 505, 2146, 2147, 5026, 5035);
UPDATE AnlyList SET SqlConType = 5 WHERE GridType IN (52, 62, 64, 71, 72);
UPDATE AnlyList SET SqlConType = 1 WHERE GridType IN (53, 63, 519);
