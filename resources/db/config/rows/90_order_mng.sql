-- The front desk's manager of reservations (34, 44), bills on account (33, 43) and settled
-- guest bills (36, 46): the lists' sources, detail tables and grid types.

-- 9340: reservations.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9340, 27, 1, 0, 0, 'Hotel_Order', '预订列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934001, 9340, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934002, 9340, 2, 'BillCode', '预订单号', '预订单号', 1400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934003, 9340, 3, 'Code', '场所', '场所', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934004, 9340, 4, 'Name', '名称', '名称', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934005, 9340, 5, 'BillDate', '预订时间', '预订时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934006, 9340, 6, 'BeginDate', '抵达时间', '抵达时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934007, 9340, 7, 'RemainTimes', '保留时间', '保留时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934008, 9340, 8, 'Customer', '客人', '客人', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934009, 9340, 9, 'CorpName', '单位', '单位', 1500, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934010, 9340, 10, 'Tel', '电话', '电话', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934011, 9340, 11, 'CusCount', '人数', '人数', 700, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934012, 9340, 12, 'CusType', '客人类型', '客人类型', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934013, 9340, 13, 'BillMan', '操作员', '操作员', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (934014, 9340, 14, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpRead');

-- 9330: payments on account; 9331: their guest bills.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9330, 27, 1, 0, 0, 'Hotel_SFB', '挂账列表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933001, 9330, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933002, 9330, 2, 'BillCode', '结账单号', '结账单号', 1400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933003, 9330, 3, 'Code', '场所', '场所', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933004, 9330, 4, 'BillDate', '结账时间', '结账时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933005, 9330, 5, 'TotalPrice', '消费金额', '消费金额', 1100, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933006, 9330, 6, 'GZMoney', '挂账金额', '挂账金额', 1100, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933007, 9330, 7, 'Customer', '挂账单位', '挂账单位', 1500, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933008, 9330, 8, 'SKMode', '付款方式', '付款方式', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933009, 9330, 9, 'BillMan', '操作员', '操作员', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933010, 9330, 10, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9331, 27, 1, 0, 0, 'Hotel_BKKD', '挂账账单');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933101, 9331, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933102, 9331, 2, 'BillCode', '账单号', '账单号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933103, 9331, 3, 'Code', '场所', '场所', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933104, 9331, 4, 'Name', '名称', '名称', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933105, 9331, 5, 'BeginDate', '开单时间', '开单时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933106, 9331, 6, 'EndDate', '结账时间', '结账时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933107, 9331, 7, 'TotalPrice', '消费金额', '消费金额', 1100, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933108, 9331, 8, 'Customer', '客人', '客人', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933109, 9331, 9, 'Tel', '电话', '电话', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (933110, 9331, 10, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpEdit');

-- 9360: settled guest bills; 9361: their consumption lines, shown as stored.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9360, 27, 1, 0, 0, 'Hotel_BKKD', '历史账单');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936001, 9360, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936002, 9360, 2, 'BillCode', '结账单号', '结账单号', 1400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936003, 9360, 3, 'KDBillCode', '账单号', '账单号', 1400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936004, 9360, 4, 'Code', '场所', '场所', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936005, 9360, 5, 'Name', '名称', '名称', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936006, 9360, 6, 'BillDate', '结账时间', '结账时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936007, 9360, 7, 'BeginDate', '开单时间', '开单时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936008, 9360, 8, 'TotalPrice', '消费金额', '消费金额', 1100, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936009, 9360, 9, 'JZMoney', '结账金额', '结账金额', 1100, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936010, 9360, 10, 'SKMode', '付款方式', '付款方式', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936011, 9360, 11, 'Customer', '客人', '客人', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936012, 9360, 12, 'BillMan', '操作员', '操作员', 900, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9361, 27, 1, 0, 0, 'Hotel_XFMX', '历史明细');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936101, 9361, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936102, 9361, 2, 'OrderNo', '序号', '序号', 500, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936103, 9361, 3, 'CLCode', '编号', '编号', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936104, 9361, 4, 'CLName', '名称', '名称', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936105, 9361, 5, 'Amount', '数量', '数量', 800, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936106, 9361, 6, 'Price', '单价', '单价', 900, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936107, 9361, 7, 'SumP', '金额', '金额', 1000, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936108, 9361, 8, 'XFDate', '消费时间', '消费时间', 1800, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (936109, 9361, 9, 'BillMan', '操作员', '操作员', 900, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, ChildKey, MsgID)
VALUES (33, 0, 33, 'Hotel_GZ', '挂账管理', '挂账管理', 'Hotel_BKKD', 'v_HotelGZ', 'v_HotelGZ', 9331, 9330, 0, '', 'BillCode', 'RelBillCode', 1179);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, ChildKey, MsgID)
VALUES (43, 0, 43, 'Hotel_GZ', '挂账管理', '挂账管理', 'Hotel_BKKD', 'v_HotelGZ', 'v_HotelGZ', 9331, 9330, 0, '', 'BillCode', 'RelBillCode', 1179);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, ChildKey, MsgID)
VALUES (34, 0, 34, 'Hotel_Order', '预订管理', '预订管理', '', 'Hotel_Order', 'Hotel_Order', 0, 9340, 0, '', 'BillCode', '', 1178);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, ChildKey, MsgID)
VALUES (44, 0, 44, 'Hotel_Order', '预订管理', '预订管理', '', 'Hotel_Order', 'Hotel_Order', 0, 9340, 0, '', 'BillCode', '', 1178);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, ChildKey, MsgID)
VALUES (36, 0, 36, 'Hotel_History', '历史明细', '历史明细', 'Hotel_XFMX', 'v_HotelHistory', 'v_HotelHistory', 9361, 9360, 0, '', 'KDBillCode', 'BillCode', 1195);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, ChildKey, MsgID)
VALUES (46, 0, 46, 'Hotel_History', '历史明细', '历史明细', 'Hotel_XFMX', 'v_HotelHistory', 'v_HotelHistory', 9361, 9360, 0, '', 'KDBillCode', 'BillCode', 1195);
