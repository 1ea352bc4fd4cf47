-- The shape of the statistics window's print parameter row (period and operator); the row
-- itself lives in memory only and is never written.
CREATE TABLE Anly_SqlContent (
  ID INT PRIMARY KEY,
  BeginDate DATETIME,
  EndDate DATETIME,
  BillMan TEXT(50)
);
