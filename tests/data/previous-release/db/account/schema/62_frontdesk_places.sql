-- The other place sets of the front desk, laid out like Hotel: hand tags (YL_SP, the
-- board's first page) and entertainment rooms sold as items (YL_Hotel, the places a room
-- line of the bill window picks from). Each has its group table and a view that gives one
-- row per place with its group's order and its open bill (state 1) or reservation (state 2)
-- in the place object's vocabulary, as v_Hotel does for the rooms. IsHotel 0 tells the
-- front desk that a place is not a room of Hotel.

CREATE TABLE YL_SPGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE YL_SP (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  GroupName TEXT(100),
  State INT DEFAULT 0,
  BillCode TEXT(50),
  ParentID INT DEFAULT 0,
  ParentCode TEXT(50),
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  AmountBed INT DEFAULT 0,
  RoomTel TEXT(50),
  GateKeyCode TEXT(50),
  Address TEXT(100)
);
CREATE UNIQUE INDEX ux_YL_SP_Code ON YL_SP (Code);
CREATE INDEX ix_YL_SP_ObjID ON YL_SP (ObjID, OrderNo);
CREATE INDEX ix_YL_SP_ParentID ON YL_SP (ParentID);

CREATE TABLE YL_HotelGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE YL_Hotel (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  GroupName TEXT(100),
  State INT DEFAULT 0,
  BillCode TEXT(50),
  ParentID INT DEFAULT 0,
  ParentCode TEXT(50),
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  AmountBed INT DEFAULT 0,
  RoomTel TEXT(50),
  GateKeyCode TEXT(50),
  Address TEXT(100)
);
CREATE UNIQUE INDEX ux_YL_Hotel_Code ON YL_Hotel (Code);
CREATE INDEX ix_YL_Hotel_ObjID ON YL_Hotel (ObjID, OrderNo);
CREATE INDEX ix_YL_Hotel_ParentID ON YL_Hotel (ParentID);

CREATE VIEW v_YL_SP AS SELECT H.ID, H.ObjID, H.OrderNo, H.Code, H.Name, H.GroupName, H.State,
  H.BillCode, H.ParentID, H.ParentCode, H.PriceDay, H.PriceHalf, H.PriceHour, H.PriceYJ,
  H.OriginPrice, H.Price, H.Agio, H.Cess, H.RateType, H.HourJF, H.CanHourJF, H.MinConsume,
  H.MaxMans, H.AmountBed, H.RoomTel, H.GateKeyCode, H.Address, 0 AS IsHotel,
  COALESCE(G.OrderNo, 0) AS GroupOrderNo,
  B.OrderType, B.BillMan, B.BillDate, COALESCE(B.BeginDate, O.BeginDate) AS BeginDate,
  COALESCE(B.EndDate, O.EndDate) AS EndDate, B.YDLKDate, B.RZState, B.YZDays, B.XZDays,
  B.YJMoney, B.TotalPrice, B.TotalSumHK, B.FlagF, B.JSState, B.SKMode, B.EmpMan,
  COALESCE(B.CustomerCode, O.CustomerCode) AS CustomerCode, COALESCE(B.Customer, O.Customer) AS Customer,
  COALESCE(B.Tel, O.Tel) AS Tel, COALESCE(B.CusCount, O.CusCount) AS CusCount, B.CorpName,
  O.RemainTimes, O.AutoCancel
  FROM YL_SP H LEFT JOIN YL_SPGroup G ON G.ID = H.ObjID
  LEFT JOIN Hotel_BKKD B ON H.State = 1 AND B.BillCode = H.BillCode
  LEFT JOIN Hotel_Order O ON H.State = 2 AND O.BillCode = H.BillCode;

CREATE VIEW V_YL_Hotel AS SELECT H.ID, H.ObjID, H.OrderNo, H.Code, H.Name, H.GroupName, H.State,
  H.BillCode, H.ParentID, H.ParentCode, H.PriceDay, H.PriceHalf, H.PriceHour, H.PriceYJ,
  H.OriginPrice, H.Price, H.Agio, H.Cess, H.RateType, H.HourJF, H.CanHourJF, H.MinConsume,
  H.MaxMans, H.AmountBed, H.RoomTel, H.GateKeyCode, H.Address, 0 AS IsHotel,
  COALESCE(G.OrderNo, 0) AS GroupOrderNo,
  B.OrderType, B.BillMan, B.BillDate, COALESCE(B.BeginDate, O.BeginDate) AS BeginDate,
  COALESCE(B.EndDate, O.EndDate) AS EndDate, B.YDLKDate, B.RZState, B.YZDays, B.XZDays,
  B.YJMoney, B.TotalPrice, B.TotalSumHK, B.FlagF, B.JSState, B.SKMode, B.EmpMan,
  COALESCE(B.CustomerCode, O.CustomerCode) AS CustomerCode, COALESCE(B.Customer, O.Customer) AS Customer,
  COALESCE(B.Tel, O.Tel) AS Tel, COALESCE(B.CusCount, O.CusCount) AS CusCount, B.CorpName,
  O.RemainTimes, O.AutoCancel
  FROM YL_Hotel H LEFT JOIN YL_HotelGroup G ON G.ID = H.ObjID
  LEFT JOIN Hotel_BKKD B ON H.State = 1 AND B.BillCode = H.BillCode
  LEFT JOIN Hotel_Order O ON H.State = 2 AND O.BillCode = H.BillCode;
