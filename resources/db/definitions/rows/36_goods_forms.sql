-- Grids of the goods window's detail pages (21 stock per warehouse, 22 price rows, 154
-- Pub_CJB), and the bill types whose headers the goods layer binds (46, 47, 55, 57, 58, 62)
-- with their header fields.

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (21, 0, 1, 0, 0, 'JXC_CKCJB', '商品库存');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101, 21, 1, 'CKName', '仓库', '仓库', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2102, 21, 2, 'Amount', '当前库存', '当前库存', 1100, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2103, 21, 3, 'UpAmount', '库存上限', '库存上限', 1100, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2104, 21, 4, 'DownAmount', '库存下限', '库存下限', 1100, 5, 7, '', 0, 0, 0, 'tpEdit');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (22, 0, 1, 0, 0, 'Pub_CJPrice', '价格信息');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2201, 22, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2202, 22, 2, 'Name', '价格名称', '价格名称', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2203, 22, 3, 'Unit', '单位', '单位', 800, 8, 4, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2204, 22, 4, 'CostPrice', '成本价', '成本价', 1000, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2205, 22, 5, 'SalePrice', '售价', '售价', 1000, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2206, 22, 6, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpEdit');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (154, 0, 1, 0, 0, 'SC_BOM', '物料结构');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15401, 154, 1, 'Code', '编码', '编码', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15402, 154, 2, 'Name', '名称', '名称', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15403, 154, 3, 'Unit', '单位', '单位', 700, 8, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15404, 154, 4, 'Amount', '用量', '用量', 900, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15405, 154, 5, 'CostPrice', '成本价', '成本价', 900, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15406, 154, 6, 'SumCost', '成本金额', '成本金额', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15407, 154, 7, 'BarCode', '行号', '行号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15408, 154, 8, 'CodeEx', '规格', '规格', 1000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (15409, 154, 9, 'Remark', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (130, 0, 1, 0, 0, 'JXC_IOCKCJB', '单据明细');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13001, 130, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13002, 130, 2, 'CLCode', '编码', '编码', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13003, 130, 3, 'CLName', '名称', '名称', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13004, 130, 4, 'Unit', '单位', '单位', 700, 8, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13005, 130, 5, 'FZUnit', '辅助单位', '辅助单位', 1000, 8, 1, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13006, 130, 6, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13007, 130, 7, 'OriginPrice', '原价', '原价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13008, 130, 8, 'Agio', '折扣', '折扣', 700, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13009, 130, 9, 'CJPrice', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13010, 130, 10, 'Cess', '税率', '税率', 700, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13011, 130, 11, 'Price', '含税价', '含税价', 900, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13012, 130, 12, 'SumCess', '税额', '税额', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13013, 130, 13, 'SumP', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13014, 130, 14, 'SumYH', '优惠', '优惠', 1000, 5, 7, '0.00', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13015, 130, 15, 'Remark', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, MsgID, TableName, TableDetail, GridType, PreCode, Format) VALUES (47, 0, 1, '47', '赠品出库单', '赠品出库单', 47, 0, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 'ZP', 'yyyymmdd');
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4701, 47, 'Code', '单据编号', 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4702, 47, 'BillDate', '日期', 2, 1, 2, 1, 1, 0, 7, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4703, 47, 'OutCK', '出库仓库', 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4704, 47, 'Customer', '客户', 1, 2, 2, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4705, 47, 'EmpMan', '经手人', 1, 3, 1, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4706, 47, 'TotalPrice', '金额', 0, 3, 2, 1, 1, 0, 5, 0, 0, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4707, 47, 'BillMan', '制单人', 0, 4, 1, 1, 1, 0, 0, 0, 1, 0, 7);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4708, 47, 'Remark', '备注', 0, 5, 1, 1, 1, 0, 0, 0, 0, 0, 8);

-- The member consumption bill: what a member takes, at its price, from a member's page
-- (its consumption bills) or imported there; it grants the member the bill's points. Laid
-- out as the gift issue ends up: goods lines, the finder's member bill list, label/field
-- column pairs.
INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, MsgID, TableName, TableDetail, GridType, ChildGridType, PreCode, Format) VALUES (46, 0, 1, '46', '会员消费单', '会员消费单', 46, 0, 'JXC_IOCK', 'JXC_IOCKCJB', 9962, 130, 'HY', 'yyyymmdd');
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4601, 46, 'Code', '单据编号', 0, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4602, 46, 'BillDate', '日期', 2, 1, 4, 1, 1, 0, 7, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4603, 46, 'OutCK', '出库仓库', 1, 2, 2, 1, 1, 0, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4604, 46, 'Customer', '客户', 1, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4605, 46, 'EmpMan', '经手人', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4606, 46, 'TotalPrice', '金额', 0, 3, 4, 1, 1, 0, 5, 0, 0, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4607, 46, 'BillMan', '制单人', 0, 4, 2, 1, 1, 0, 0, 0, 1, 0, 7);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4608, 46, 'Remark', '备注', 0, 5, 2, 1, 1, 0, 0, 0, 0, 0, 8);

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, MsgID, TableName, TableDetail, GridType, PreCode, Format) VALUES (55, 0, 2, '55', '其他出入库单', '其他出入库单', 55, 0, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 'QT', 'yyyymmdd');
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5501, 55, 'Code', '单据编号', 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5502, 55, 'BillDate', '日期', 2, 1, 2, 1, 1, 0, 7, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5503, 55, 'InOutType', '出入类型', 1, 2, 1, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5504, 55, 'InCK', '仓库', 1, 2, 2, 1, 1, 0, 0, 0, 0, 1, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5505, 55, 'ChangeType', '变动类型', 1, 3, 1, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5506, 55, 'EmpMan', '经手人', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5507, 55, 'BillMan', '制单人', 0, 4, 1, 1, 1, 0, 0, 0, 1, 0, 7);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5508, 55, 'Remark', '备注', 0, 5, 1, 1, 1, 0, 0, 0, 0, 0, 8);

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, MsgID, TableName, TableDetail, GridType, PreCode, Format) VALUES (57, 0, 3, '57', '调拨单', '调拨单', 57, 0, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 'DB', 'yyyymmdd');
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5701, 57, 'Code', '单据编号', 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5702, 57, 'BillDate', '日期', 2, 1, 2, 1, 1, 0, 7, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5703, 57, 'OutCK', '调出仓库', 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5704, 57, 'InCK', '调入仓库', 1, 2, 2, 1, 1, 0, 0, 0, 0, 1, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5705, 57, 'EmpMan', '经手人', 1, 3, 1, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5706, 57, 'BillMan', '制单人', 0, 3, 2, 1, 1, 0, 0, 0, 1, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5707, 57, 'Remark', '备注', 0, 4, 1, 1, 1, 0, 0, 0, 0, 0, 7);

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, MsgID, TableName, TableDetail, GridType, PreCode, Format) VALUES (58, 0, 4, '58', '组装拆卸单', '组装拆卸单', 58, 0, 'JXC_IOCK', 'JXC_IOCKCJB', 130, 'ZZ', 'yyyymmdd');
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5801, 58, 'Code', '单据编号', 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5802, 58, 'BillDate', '日期', 2, 1, 2, 1, 1, 0, 7, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5803, 58, 'ZZCXType', '单据类型', 1, 2, 1, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5804, 58, 'InCK', '仓库', 1, 2, 2, 1, 1, 0, 0, 0, 0, 1, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5805, 58, 'EmpMan', '经手人', 1, 3, 1, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5806, 58, 'BillMan', '制单人', 0, 3, 2, 1, 1, 0, 0, 0, 1, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (5807, 58, 'Remark', '备注', 0, 4, 1, 1, 1, 0, 0, 0, 0, 0, 7);

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, MsgID, TableName, TableDetail, GridType, PreCode, Format) VALUES (62, 0, 5, '62', '资金转账单', '资金转账单', 62, 0, 'JXC_SFB', 'JXC_SFDetail', 0, 'ZZ', 'yyyymmdd');
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6201, 62, 'Code', '单据编号', 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6202, 62, 'BillDate', '日期', 2, 1, 2, 1, 1, 0, 7, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6203, 62, 'OutAccount', '转出帐户', 1, 2, 1, 1, 1, 0, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6204, 62, 'InAccount', '转入帐户', 1, 2, 2, 1, 1, 0, 0, 0, 0, 1, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6205, 62, 'TotalPrice', '金额', 0, 3, 1, 1, 1, 0, 5, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6206, 62, 'EmpMan', '经手人', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6207, 62, 'BillMan', '制单人', 0, 4, 1, 1, 1, 0, 0, 0, 1, 0, 7);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (6208, 62, 'Remark', '备注', 0, 5, 1, 1, 1, 0, 0, 0, 0, 0, 8);
