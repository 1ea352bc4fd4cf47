-- The bill finder lists the bills of one type within a period.
CREATE INDEX ix_JXC_IOCK_TypeDate ON JXC_IOCK (OrderType, BillDate);
CREATE INDEX ix_JXC_SFB_TypeDate ON JXC_SFB (OrderType, BillDate);
CREATE INDEX ix_JXC_Order_TypeDate ON JXC_Order (OrderType, BillDate);
