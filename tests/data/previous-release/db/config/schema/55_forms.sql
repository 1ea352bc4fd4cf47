-- Countries and provinces (ParentID 0: countries; ParentID 1: the provinces of the country
-- with ID 1) and cities by province, for the address fields of generated forms. The first
-- column of AreaCity is the postal code.

CREATE TABLE AreaGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Name TEXT(100)
);

CREATE TABLE AreaCity (
  PostCode TEXT(20),
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  City TEXT(100)
);
