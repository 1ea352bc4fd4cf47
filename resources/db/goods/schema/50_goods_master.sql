-- The goods columns that bill lines carry (the line item's record mapping), the price rows
-- of a goods (also the table of price files), bills of materials, and the goods views that
-- lookups and lists read.

ALTER TABLE Pub_CJB ADD CodeEx TEXT(50);
ALTER TABLE Pub_CJB ADD FCode TEXT(50);
ALTER TABLE Pub_CJB ADD PosCode TEXT(50);
ALTER TABLE Pub_CJB ADD XHType TEXT(100);
ALTER TABLE Pub_CJB ADD Color TEXT(50);
ALTER TABLE Pub_CJB ADD SizeEx TEXT(50);
ALTER TABLE Pub_CJB ADD PinPai TEXT(50);
ALTER TABLE Pub_CJB ADD ProductArea TEXT(100);
ALTER TABLE Pub_CJB ADD Provide TEXT(100);
ALTER TABLE Pub_CJB ADD MoneyType TEXT(20);
ALTER TABLE Pub_CJB ADD FZUnit TEXT(100);
ALTER TABLE Pub_CJB ADD BuyPrice DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD Price1 DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD Price2 DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD Cess DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD AgioFlag INT DEFAULT 1;
ALTER TABLE Pub_CJB ADD DefaultCK TEXT(100);
ALTER TABLE Pub_CJB ADD UpAmount DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD DownAmount DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD JF DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD JS DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJB ADD UseDate INT DEFAULT 0;
ALTER TABLE Pub_CJB ADD CustomerID INT DEFAULT 0;
ALTER TABLE Pub_CJB ADD Memos MEMO;
-- The goods' size group (FZ_SizeGroup.ID, 0 none): the size columns a bill line of it shows.
ALTER TABLE Pub_CJB ADD SizeGroupID INT DEFAULT 0;
CREATE INDEX ix_Pub_CJB_BarCode ON Pub_CJB (BarCode);

-- Price rows of a goods (Code); a price file keeps exported bill lines here.
ALTER TABLE Pub_CJPrice ADD Code TEXT(50);
ALTER TABLE Pub_CJPrice ADD Name TEXT(100);
ALTER TABLE Pub_CJPrice ADD OrderNo INT DEFAULT 0;
ALTER TABLE Pub_CJPrice ADD Unit TEXT(20);
ALTER TABLE Pub_CJPrice ADD FZUnit TEXT(100);
ALTER TABLE Pub_CJPrice ADD Amount DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJPrice ADD CostPrice DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJPrice ADD SalePrice DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJPrice ADD CJPrice DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJPrice ADD OriginPrice DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJPrice ADD Agio DOUBLE DEFAULT 1;
ALTER TABLE Pub_CJPrice ADD Cess DOUBLE DEFAULT 0;
ALTER TABLE Pub_CJPrice ADD Remark TEXT(250);
CREATE INDEX ix_Pub_CJPrice_Code ON Pub_CJPrice (Code);

-- One component of a goods: Amount of Code per one unit of ParentCode.
CREATE TABLE SC_BOM (
  ID INT PRIMARY KEY,
  ParentCode TEXT(50),
  Code TEXT(50),
  Amount DOUBLE DEFAULT 0,
  Remark TEXT(250),
  OrderNo INT DEFAULT 0
);
CREATE INDEX ix_SC_BOM_ParentCode ON SC_BOM (ParentCode, OrderNo);

-- Goods with the code of their group (goods without a group keep a null GroupCode).
CREATE VIEW v_PubCJB AS SELECT M.*, G.Code AS GroupCode FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON G.ID = M.GroupID;
CREATE VIEW v_Pub_CJB AS SELECT M.*, G.Code AS GroupCode FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON G.ID = M.GroupID;
