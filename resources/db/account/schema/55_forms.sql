-- The columns that the generated record forms of members, staff and guest data edit, and the
-- small tables their field lookups read (contracts, seals, payment plans, banks, equipment
-- subtypes).

ALTER TABLE Member ADD Sex TEXT(10);
ALTER TABLE Member ADD Tel TEXT(50);
ALTER TABLE Member ADD MobileTel TEXT(50);
ALTER TABLE Member ADD Birthday DATETIME;
ALTER TABLE Member ADD IDCard TEXT(50);
ALTER TABLE Member ADD MemCardType INT DEFAULT 0;
ALTER TABLE Member ADD YHType TEXT(50);
ALTER TABLE Member ADD YHTypeVal DOUBLE DEFAULT 1;
ALTER TABLE Member ADD MemGrade TEXT(50);
ALTER TABLE Member ADD YHAgio DOUBLE DEFAULT 1;
ALTER TABLE Member ADD BeginDate DATETIME;
ALTER TABLE Member ADD EndDate DATETIME;
ALTER TABLE Member ADD Pwd TEXT(250);
ALTER TABLE Member ADD Address TEXT(250);
ALTER TABLE Member ADD Remark TEXT(250);

ALTER TABLE RS_Employee ADD Sex TEXT(10);
ALTER TABLE RS_Employee ADD NewDepartMent TEXT(50);
ALTER TABLE RS_Employee ADD HeadShip TEXT(50);
ALTER TABLE RS_Employee ADD Tel TEXT(50);
ALTER TABLE RS_Employee ADD MobileTel TEXT(50);
ALTER TABLE RS_Employee ADD BirthDay DATETIME;
ALTER TABLE RS_Employee ADD InDate DATETIME;
ALTER TABLE RS_Employee ADD ZZState INT DEFAULT 0;
ALTER TABLE RS_Employee ADD LZDate DATETIME;
ALTER TABLE RS_Employee ADD IDCard TEXT(50);
ALTER TABLE RS_Employee ADD Address TEXT(250);
ALTER TABLE RS_Employee ADD Remark TEXT(250);

-- Member discount types: YHType 3 marks the stored-value ones.
ALTER TABLE Mem_YHType ADD YHType INT DEFAULT 0;
ALTER TABLE Mem_Grade ADD Agio DOUBLE DEFAULT 1;
ALTER TABLE Pub_Bank ADD BANKAccount TEXT(50);

ALTER TABLE HTB ADD prjmanager TEXT(50);
ALTER TABLE HTB ADD department TEXT(50);
ALTER TABLE HTB ADD cont TEXT(100);
ALTER TABLE HTB ADD gcaddress TEXT(250);
ALTER TABLE HTB ADD jsdw TEXT(100);
ALTER TABLE HTB ADD CorpCountry TEXT(50);
ALTER TABLE HTB ADD CorpProvince TEXT(50);
ALTER TABLE HTB ADD CorpCity TEXT(50);
ALTER TABLE HTB ADD deptcode TEXT(50);

-- Seals: lent to the project in ProjName; "正常" is the state of a usable seal.
CREATE TABLE HT_YZB (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  YZState TEXT(20),
  ProjName TEXT(100)
);

-- Payment plans of contracts.
CREATE TABLE HT_SFJH (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Name TEXT(100),
  YSMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  YSDate DATETIME,
  YiShouMoney DOUBLE DEFAULT 0
);

-- Equipment subtypes by equipment type.
CREATE TABLE Equip_TypeX (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  EquipType TEXT(50)
);

-- Guest bills of the front desk: one row per place of a stay, keyed by BillCode.
CREATE TABLE Hotel_BKKD (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  BillCode TEXT(50),
  ParentCode TEXT(50),
  RelBillCode TEXT(50),
  Code TEXT(50),
  Name TEXT(100),
  GroupName TEXT(100),
  OrderType INT DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BillMan TEXT(50),
  BillDate DATETIME,
  BeginDate DATETIME,
  EndDate DATETIME,
  YDLKDate DATETIME,
  RZState TEXT(20),
  OrderCaption TEXT(50),
  YZDays INT DEFAULT 1,
  YJMoney DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  TotalSumHK DOUBLE DEFAULT 0,
  FlagF INT DEFAULT 0,
  Sex TEXT(10),
  CusType TEXT(50),
  CustomerCode TEXT(50),
  Customer TEXT(100),
  CorpName TEXT(100),
  CusCount INT DEFAULT 1,
  Tel TEXT(50),
  IDClass TEXT(50),
  IDNumber TEXT(50),
  EmpMan TEXT(50),
  InDepartMent TEXT(50),
  OutDepartMent TEXT(50),
  Remark TEXT(250)
);
CREATE INDEX ix_Hotel_BKKD_BillCode ON Hotel_BKKD (BillCode);
