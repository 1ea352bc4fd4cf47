-- The related-bill picker's lists: the open orders, the open stock bills, the open lines
-- of the current source bill, and production bills or free tables, for bill types whose
-- bill type row names no list layout of its own. SQLFlag 1 marks the filter fields.

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9201, 0, 1, 0, 0, 'JXC_Order', '相关订单');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920101, 9201, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920102, 9201, 2, 'BillDate', '单据日期', '单据日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920103, 9201, 3, 'OrderCaption', '单据类型', '单据类型', 1100, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920104, 9201, 4, 'Vender', '供应商', '供应商', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920105, 9201, 5, 'Customer', '客户', '客户', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920106, 9201, 6, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920107, 9201, 7, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920108, 9201, 8, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920109, 9201, 9, 'OrderType', '类型', '类型', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920110, 9201, 10, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9202, 0, 1, 0, 0, 'JXC_IOCK', '相关出入库单');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920201, 9202, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920202, 9202, 2, 'BillDate', '单据日期', '单据日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920203, 9202, 3, 'OrderCaption', '单据类型', '单据类型', 1100, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920204, 9202, 4, 'Vender', '供应商', '供应商', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920205, 9202, 5, 'Customer', '客户', '客户', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920206, 9202, 6, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920207, 9202, 7, 'YSFMoney', '已收付金额', '已收付金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920208, 9202, 8, 'WSFMoney', '未收付金额', '未收付金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920209, 9202, 9, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920210, 9202, 10, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920211, 9202, 11, 'OrderType', '类型', '类型', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920212, 9202, 12, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9203, 0, 1, 0, 0, 'JXC_OrderCJB', '相关订单明细');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920301, 9203, 1, 'CLCode', '商品编号', '商品编号', 1300, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920302, 9203, 2, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920303, 9203, 3, 'XHType', '规格型号', '规格型号', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920304, 9203, 4, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920305, 9203, 5, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920306, 9203, 6, 'AmountExec', '已执行数量', '已执行数量', 1000, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920307, 9203, 7, 'UnAmountExec', '未执行数量', '未执行数量', 1000, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920308, 9203, 8, 'CJPrice', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920309, 9203, 9, 'Remark', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920310, 9203, 10, 'CusText5', '标记', '标记', 800, 8, 1, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920311, 9203, 11, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (9204, 0, 1, 0, 0, 'SC_JHD', '相关单据');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920401, 9204, 1, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920402, 9204, 2, 'BillDate', '单据日期', '单据日期', 1100, 7, 1, 'yyyy-MM-dd', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920403, 9204, 3, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920404, 9204, 4, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920405, 9204, 5, 'OrderType', '类型', '类型', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (920406, 9204, 6, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
