-- The groups of tables that the administrator's data clearing (清除数据) offers: each entry
-- "caption:table|table|...;". Only what business leaves behind: bills with their lines,
-- the front desk's guest bills, reservations, deposits, payments and shifts, the stock
-- figures, members' payments, and the operation log. Records (goods, members, places,
-- staff) and settings are never listed. The balances, amounts and stock kept from what is
-- emptied are recounted from what is left; the stock figures (库存数据) are counted from the
-- bills' and the front desk's movements and are only emptied together with both.
UPDATE SoftParm SET TableList = '业务单据:JXC_Order|JXC_OrderCJB|JXC_IOCK|JXC_IOCKCJB|JXC_IOCKCJBAnti|JXC_SFB|JXC_SFDetail|JXC_OrderAuth|JXC_OrderPrint|SC_JHD|SC_JGD|SC_JGDetail|SC_FYD|SC_FYDetail|SC_YSD|SC_YSDetail|CW_Cert|CW_CertDetail;前台单据:Hotel_BKKD|Hotel_XFMX|Hotel_Order|Hotel_YJGL|Hotel_SFB|Hotel_JBGL|Hotel_JBMode|Hotel_YDGL;库存数据:JXC_CKCJB;会员充值:Mem_Pay;操作日志:Sys_Log;' WHERE SoftID = 27;
