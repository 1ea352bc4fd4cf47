-- The front desk: places with their state and open bill, guest bills and their lines,
-- reservations, deposits, payments, shift handovers, technicians and rate types, and the
-- views the status board reads in one query.
--
-- A place's State is 0 free, 1 bill open, 2 reserved, 3 cleaning, 4 repair, 5 held,
-- 6 disabled; BillCode is its open guest bill (1) or reservation (2). Linked places carry
-- the main place's ID and Code in ParentID and ParentCode.

ALTER TABLE Hotel ADD ObjID INT DEFAULT 0;
ALTER TABLE Hotel ADD BillCode TEXT(50);
ALTER TABLE Hotel ADD ParentID INT DEFAULT 0;
ALTER TABLE Hotel ADD ParentCode TEXT(50);
ALTER TABLE Hotel ADD PriceDay DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD PriceHalf DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD PriceHour DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD PriceYJ DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD OriginPrice DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD Price DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD Agio DOUBLE DEFAULT 1;
ALTER TABLE Hotel ADD Cess DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD RateType INT DEFAULT 0;
ALTER TABLE Hotel ADD HourJF INT DEFAULT 0;
ALTER TABLE Hotel ADD CanHourJF INT DEFAULT 0;
ALTER TABLE Hotel ADD MinConsume DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD MaxMans DOUBLE DEFAULT 0;
ALTER TABLE Hotel ADD AmountBed INT DEFAULT 0;
ALTER TABLE Hotel ADD RoomTel TEXT(50);
ALTER TABLE Hotel ADD GateKeyCode TEXT(50);
ALTER TABLE Hotel ADD Address TEXT(100);
CREATE UNIQUE INDEX ux_Hotel_Code ON Hotel (Code);
CREATE INDEX ix_Hotel_ObjID ON Hotel (ObjID, OrderNo);
CREATE INDEX ix_Hotel_ParentID ON Hotel (ParentID);

ALTER TABLE Hotel_BKKD ADD XZDays INT DEFAULT 0;
ALTER TABLE Hotel_BKKD ADD JSState TEXT(20);
ALTER TABLE Hotel_BKKD ADD SKMode TEXT(50);
ALTER TABLE Hotel_BKKD ADD HourJF INT DEFAULT 0;
ALTER TABLE Hotel_BKKD ADD CusSource TEXT(50);
-- 1 for the bill of a room of Hotel, 0 for a hand tag or a take-away.
ALTER TABLE Hotel_BKKD ADD IsHotel INT DEFAULT 0;
ALTER TABLE Hotel_BKKD ADD CusGrade TEXT(50);
ALTER TABLE Hotel_BKKD ADD CusAddress TEXT(200);
ALTER TABLE Hotel_BKKD ADD QDMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_BKKD ADD DJQMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_BKKD ADD SKMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_BKKD ADD GZMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_BKKD ADD Custom1 TEXT(100);
ALTER TABLE Hotel_BKKD ADD Custom2 TEXT(100);
ALTER TABLE Hotel_BKKD ADD Custom3 TEXT(100);
ALTER TABLE Hotel_BKKD ADD Custom4 TEXT(100);
ALTER TABLE Hotel_BKKD ADD Custom5 TEXT(100);
-- Moves on with every rewrite of the bill's lines: a window saves its lines only while the
-- bill is still the version it loaded.
ALTER TABLE Hotel_BKKD ADD Version INT DEFAULT 0;
CREATE INDEX ix_Hotel_BKKD_RelBillCode ON Hotel_BKKD (RelBillCode);
-- A code names one guest bill (or take-away); a till that draws a code another stored
-- first takes the next one.
CREATE UNIQUE INDEX ux_Hotel_BKKD_BillCode ON Hotel_BKKD (BillCode);

-- Guest-bill lines. IsRoom 1 marks a room-fee line, MtlType 1 a timed technician service;
-- StopJS 1 freezes a line's charge. Line ids are kept across rewrites of a bill's lines.
CREATE TABLE Hotel_XFMX (
  ID INT PRIMARY KEY,
  BillCode TEXT(50),
  OrderNo INT DEFAULT 0,
  CKName TEXT(100),
  CLCode TEXT(50),
  CLName TEXT(100),
  MtlType INT DEFAULT 0,
  GroupName TEXT(100),
  CodeEx TEXT(50),
  Unit TEXT(20),
  Amount DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  Price DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  IsRoom INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  RateType INT DEFAULT 0,
  StopJS INT DEFAULT 0,
  XFDate DATETIME,
  EmpMan TEXT(50),
  BillMan TEXT(50),
  PrintFlag INT DEFAULT 0,
  Remark TEXT(250),
  CusText1 TEXT(100),
  CusText2 TEXT(100)
);
CREATE INDEX ix_Hotel_XFMX_BillCode ON Hotel_XFMX (BillCode);
-- The stock recount sums the goods sold per warehouse and goods.
CREATE INDEX ix_Hotel_XFMX_CK ON Hotel_XFMX (CKName, CLCode);

-- Reservations: one row per reserved place.
CREATE TABLE Hotel_Order (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  BillCode TEXT(50),
  Name TEXT(100),
  GroupName TEXT(100),
  BillMan TEXT(50),
  BillDate DATETIME,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  AutoCancel INT DEFAULT 0,
  CustomerCode TEXT(50),
  Customer TEXT(100),
  CorpName TEXT(100),
  CusCount INT DEFAULT 1,
  Tel TEXT(50),
  Sex TEXT(10),
  CusType TEXT(50),
  Remark TEXT(250)
);
CREATE INDEX ix_Hotel_Order_Code ON Hotel_Order (Code);
-- A reservation code names one row per place.
CREATE UNIQUE INDEX ux_Hotel_Order_BillCode ON Hotel_Order (BillCode, Code);

ALTER TABLE Hotel_SFB ADD JSState TEXT(20);
ALTER TABLE Hotel_SFB ADD InvoiceFlag TEXT(20);
ALTER TABLE Hotel_SFB ADD SSMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_SFB ADD QDMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_SFB ADD YJMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_SFB ADD DJQMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_SFB ADD GZMoney DOUBLE DEFAULT 0;
ALTER TABLE Hotel_SFB ADD TotalSumHK DOUBLE DEFAULT 0;
ALTER TABLE Hotel_SFB ADD OrderCaption TEXT(50);
ALTER TABLE Hotel_SFB ADD OutDepartMent TEXT(50);
ALTER TABLE Hotel_SFB ADD Customer TEXT(100);
-- A code names one payment or expense.
CREATE UNIQUE INDEX ux_Hotel_SFB_BillCode ON Hotel_SFB (BillCode);
CREATE INDEX ix_Hotel_SFB_BillDate ON Hotel_SFB (BillDate);

-- Deposits (negative for a refund) against a guest bill.
CREATE TABLE Hotel_YJGL (
  ID INT PRIMARY KEY,
  BillCode TEXT(50),
  RelBillCode TEXT(50),
  TotalPrice DOUBLE DEFAULT 0,
  SKMode TEXT(50),
  BillMan TEXT(50),
  BillDate DATETIME,
  OutDepartMent TEXT(50)
);
CREATE INDEX ix_Hotel_YJGL_RelBillCode ON Hotel_YJGL (RelBillCode);
-- A code names one deposit.
CREATE UNIQUE INDEX ux_Hotel_YJGL_BillCode ON Hotel_YJGL (BillCode);
CREATE INDEX ix_Hotel_YJGL_BillDate ON Hotel_YJGL (BillDate);

-- Shift handovers; the newest row of a department starts its current shift.
CREATE TABLE Hotel_JBGL (
  ID INT PRIMARY KEY,
  OutDepartMent TEXT(50),
  BeginDate DATETIME,
  BillDate DATETIME,
  JBMan TEXT(50),
  BillMan TEXT(50),
  JYMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  BBSKMoney DOUBLE DEFAULT 0,
  BBHJMoney DOUBLE DEFAULT 0,
  SJMoney DOUBLE DEFAULT 0,
  JJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  Remark TEXT(250)
);
CREATE INDEX ix_Hotel_JBGL_BillDate ON Hotel_JBGL (OutDepartMent, BillDate);
-- One handover per department and shift start: two tills handing over the same shift at
-- once cannot both save it.
CREATE UNIQUE INDEX ux_Hotel_JBGL_Shift ON Hotel_JBGL (OutDepartMent, BeginDate);

-- Technicians: JSState "闲" idle or "忙" busy; OrderNo 1 is the next one sent in turn.
CREATE TABLE YL_JS (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  Name TEXT(100),
  Sex TEXT(10),
  JSState TEXT(10) DEFAULT '闲',
  OrderNo INT DEFAULT 0,
  Remark TEXT(250)
);
CREATE UNIQUE INDEX ux_YL_JS_Code ON YL_JS (Code);

-- Time-of-day rate types: hourly prices Price0..3 of the tiers split at PointTimeA..C
-- ("hh:mm:ss"), charged in pieces of JFPiece minutes (0 means 12).
CREATE TABLE YL_RateList (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  Name TEXT(100),
  JFUnit INT DEFAULT 0,
  JFPiece INT DEFAULT 0,
  Price0 DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Price3 DOUBLE DEFAULT 0,
  PointTimeA TEXT(10),
  PointTimeB TEXT(10),
  PointTimeC TEXT(10),
  OrderNo INT DEFAULT 0
);

-- Each place with its group's order and the open bill (state 1) or reservation (state 2)
-- in the place object's vocabulary: one row fills one tile.
CREATE VIEW v_Hotel AS SELECT H.ID, H.ObjID, H.OrderNo, H.Code, H.Name, H.GroupName, H.State,
  H.BillCode, H.ParentID, H.ParentCode, H.PriceDay, H.PriceHalf, H.PriceHour, H.PriceYJ,
  H.OriginPrice, H.Price, H.Agio, H.Cess, H.RateType, H.HourJF, H.CanHourJF, H.MinConsume,
  H.MaxMans, H.AmountBed, H.RoomTel, H.GateKeyCode, H.Address, 1 AS IsHotel,
  COALESCE(G.OrderNo, 0) AS GroupOrderNo,
  B.OrderType, B.BillMan, B.BillDate, COALESCE(B.BeginDate, O.BeginDate) AS BeginDate,
  COALESCE(B.EndDate, O.EndDate) AS EndDate, B.YDLKDate, B.RZState, B.YZDays, B.XZDays,
  B.YJMoney, B.TotalPrice, B.TotalSumHK, B.FlagF, B.JSState, B.SKMode, B.EmpMan,
  COALESCE(B.CustomerCode, O.CustomerCode) AS CustomerCode, COALESCE(B.Customer, O.Customer) AS Customer,
  COALESCE(B.Tel, O.Tel) AS Tel, COALESCE(B.CusCount, O.CusCount) AS CusCount, B.CorpName,
  O.RemainTimes, O.AutoCancel
  FROM Hotel H LEFT JOIN Hotel_Group G ON G.ID = H.ObjID
  LEFT JOIN Hotel_BKKD B ON H.State = 1 AND B.BillCode = H.BillCode
  LEFT JOIN Hotel_Order O ON H.State = 2 AND O.BillCode = H.BillCode;

-- Each line with its guest bill's stay state, settlement time and room flag.
CREATE VIEW v_HotelXF AS SELECT L.*, L.Remark AS XFRemark, B.RZState, B.EndDate, B.IsHotel
  FROM Hotel_XFMX L LEFT JOIN Hotel_BKKD B ON B.BillCode = L.BillCode;
