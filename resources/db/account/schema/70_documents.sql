-- What the module windows list: the group tables their group trees show and the columns
-- their record lists and navigation kinds read. The views the lists read from are made
-- with the account rows (70_documents there), after every schema file has added its
-- columns.
--
-- An account set made before these lines gets them when it is opened: every statement of
-- this file whose table, column, view or index is missing is applied then.

-- Group tables of members, equipment and technicians (the others exist already). Row 0 of
-- each group table (account rows) is the root of the window's group tree.
CREATE TABLE Mem_Group (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  RelKey TEXT(250),
  IsHide INT DEFAULT 0
);

CREATE TABLE Equip_Group (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  RelKey TEXT(250),
  IsHide INT DEFAULT 0
);

CREATE TABLE YL_JSGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  RelKey TEXT(250),
  IsHide INT DEFAULT 0
);

-- Records beside the groups keep their group's name and the user's mark, as the other
-- grouped lists do.
ALTER TABLE Member ADD GroupName TEXT(100);
ALTER TABLE Member ADD MarkF INT DEFAULT 0;
ALTER TABLE Member ADD Email TEXT(100);
ALTER TABLE EquipMent ADD GroupName TEXT(100);
ALTER TABLE EquipMent ADD MarkF INT DEFAULT 0;
ALTER TABLE EquipMent ADD DayRent DOUBLE DEFAULT 0;
ALTER TABLE YL_JS ADD GroupID INT DEFAULT 0;
ALTER TABLE YL_JS ADD GroupName TEXT(100);
ALTER TABLE YL_JS ADD MarkF INT DEFAULT 0;
ALTER TABLE YL_JS ADD MobileTel TEXT(50);
ALTER TABLE YL_JS ADD InDate DATETIME;

-- Contact fields of customers and suppliers; CorpCountry and CorpProvince are the columns
-- of the navigation kinds "国家" and "省份".
ALTER TABLE Pub_Customer ADD LinkMan TEXT(50);
ALTER TABLE Pub_Customer ADD Tel TEXT(50);
ALTER TABLE Pub_Customer ADD MobileTel TEXT(50);
ALTER TABLE Pub_Customer ADD Fax TEXT(50);
ALTER TABLE Pub_Customer ADD Email TEXT(100);
ALTER TABLE Pub_Customer ADD Address TEXT(250);
ALTER TABLE Pub_Customer ADD CorpCountry TEXT(50);
ALTER TABLE Pub_Customer ADD CorpProvince TEXT(50);
ALTER TABLE Pub_Customer ADD CorpCity TEXT(50);
ALTER TABLE Pub_Customer ADD Remark TEXT(250);
ALTER TABLE Pub_Vender ADD LinkMan TEXT(50);
ALTER TABLE Pub_Vender ADD Tel TEXT(50);
ALTER TABLE Pub_Vender ADD MobileTel TEXT(50);
ALTER TABLE Pub_Vender ADD Fax TEXT(50);
ALTER TABLE Pub_Vender ADD Email TEXT(100);
ALTER TABLE Pub_Vender ADD Address TEXT(250);
ALTER TABLE Pub_Vender ADD CorpCountry TEXT(50);
ALTER TABLE Pub_Vender ADD CorpProvince TEXT(50);
ALTER TABLE Pub_Vender ADD CorpCity TEXT(50);
ALTER TABLE Pub_Vender ADD Remark TEXT(250);
