-- Pictures of goods: one row per picture, its contents stored in the row (ContB), its
-- caption (FileName) and where it came from.
CREATE TABLE Pub_CJImg (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  FileName TEXT(100),
  FilePath TEXT(250),
  FileExt TEXT(20),
  FileLength INT DEFAULT 0,
  ContB BLOB
);
CREATE INDEX ix_Pub_CJImg_ObjID ON Pub_CJImg (ObjID);
