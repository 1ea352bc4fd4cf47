-- The bill finder lists the bills of one type within a period.
CREATE INDEX ix_JXC_IOCK_TypeDate ON JXC_IOCK (OrderType, BillDate);
CREATE INDEX ix_JXC_SFB_TypeDate ON JXC_SFB (OrderType, BillDate);
CREATE INDEX ix_JXC_Order_TypeDate ON JXC_Order (OrderType, BillDate);
-- Contract projects: their kind and completion; the audit of their documents.
ALTER TABLE HTB ADD GCType TEXT(50);
ALTER TABLE HT_Auth ADD OrderNo INT DEFAULT 0;
ALTER TABLE HT_Auth ADD DBInputID INT DEFAULT 0;
ALTER TABLE HT_Auth ADD FlowCurStep INT DEFAULT 0;
ALTER TABLE HT_Auth ADD FlowState TEXT(50);
ALTER TABLE HT_Auth ADD AuthMan TEXT(50);
ALTER TABLE HT_Auth ADD AuthDate DATETIME;
ALTER TABLE HT_Auth ADD AuthResult TEXT(100);
ALTER TABLE HT_Auth ADD AuthMemo MEMO;
CREATE INDEX ix_HT_Auth_Project ON HT_Auth (ObjID, OrderType);
-- The document kinds a contract project needs, and whether each needs approval.
CREATE TABLE HT_AUTHTemp (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  AuthRequire TEXT(100),
  OrderType INT DEFAULT 0,
  OrderCaption TEXT(100),
  NeedAuth INT DEFAULT 0
);
