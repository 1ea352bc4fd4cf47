-- Input forms of the document tables goods (4), members (3001) and staff (7001), and the
-- header fields of the bill types purchase receipt (31), sales issue (41) and the front desk's
-- guest data (2108). Col counts half columns (2 first column, 4 second); Style 0 text,
-- 1 drop-down, 2 date, 3 check box; HasButton 1 lookup button, 2 up-down.

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (4, 0, 4, 'Pub_CJB', '商品', 4, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (401, 4, 'Code', '编码', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (402, 4, 'Name', '名称', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (403, 4, 'SName', '简码', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (404, 4, 'BarCode', '条码', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (405, 4, 'Spec', '规格', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (406, 4, 'Unit', '单位', 1, 3, 4, 1, 1, 1, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (407, 4, 'MtlType', '类别', 1, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (408, 4, 'SalePrice', '售价', 0, 4, 4, 1, 1, 0, 1, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (409, 4, 'CostPrice', '成本价', 0, 5, 2, 1, 1, 0, 1, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (410, 4, 'Remark', '备注', 0, 6, 2, 2, 2, 0, 0, 0, 0, 0, 10);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (411, 4, 'SizeGroupID', '尺码组', 1, 5, 4, 1, 1, 0, 0, 0, 0, 0, 11);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (3001, 0, 3001, 'Member', '会员', 3001, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300101, 3001, 'Code', '会员编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300102, 3001, 'Name', '姓名', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300103, 3001, 'Sex', '性别', 1, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300104, 3001, 'MobileTel', '手机', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300105, 3001, 'Tel', '电话', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300106, 3001, 'Birthday', '生日', 2, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300107, 3001, 'MemCardType', '卡类型', 1, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300108, 3001, 'YHType', '折扣类型', 1, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300109, 3001, 'MemGrade', '会员等级', 1, 5, 2, 1, 1, 0, 0, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300110, 3001, 'IDCard', '证件号码', 0, 7, 4, 1, 1, 0, 0, 0, 0, 0, 10);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300111, 3001, 'BeginDate', '入会日期', 2, 6, 2, 1, 1, 0, 0, 0, 0, 0, 11);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300112, 3001, 'EndDate', '有效期至', 2, 6, 4, 1, 1, 0, 0, 0, 0, 0, 12);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300113, 3001, 'Pwd', '密码', 0, 7, 2, 1, 1, 0, 0, 0, 0, 0, 13);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300114, 3001, 'Address', '地址', 0, 8, 2, 1, 2, 0, 0, 0, 0, 0, 14);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300115, 3001, 'Remark', '备注', 0, 9, 2, 2, 2, 0, 0, 0, 0, 0, 15);
-- The member's discount follows the grade chosen beside it.
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300116, 3001, 'YHAgio', '会员折扣', 0, 5, 4, 1, 1, 0, 0, 0, 1, 0, 16);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (7001, 0, 7001, 'RS_Employee', '员工', 7001, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700101, 7001, 'Code', '工号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700102, 7001, 'Name', '姓名', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700103, 7001, 'Sex', '性别', 1, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700104, 7001, 'NewDepartMent', '部门', 1, 2, 4, 1, 1, 1, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700105, 7001, 'HeadShip', '职务', 1, 3, 2, 1, 1, 1, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700106, 7001, 'MobileTel', '手机', 0, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700107, 7001, 'Tel', '电话', 0, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700108, 7001, 'BirthDay', '出生日期', 2, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700109, 7001, 'InDate', '入职日期', 2, 5, 2, 1, 1, 0, 0, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700110, 7001, 'IDCard', '身份证号', 0, 5, 4, 1, 1, 0, 0, 0, 0, 0, 10);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700111, 7001, 'ZZState', '在职状态', 1, 6, 2, 1, 1, 0, 0, 0, 0, 0, 11);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700112, 7001, 'LZDate', '离职日期', 2, 6, 4, 1, 1, 0, 0, 0, 0, 0, 12);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700113, 7001, 'Address', '地址', 0, 7, 2, 1, 2, 0, 0, 0, 0, 0, 13);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (700114, 7001, 'Remark', '备注', 0, 8, 2, 2, 2, 0, 0, 0, 0, 0, 14);

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, PreCode, Format, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (2108, 0, 2108, '2108', '宾客资料', '宾客资料', 2108, 'Hotel_BKKD', 'Hotel_XFMX', 'BK', 'yyyymmdd', 1400, 2000, 360, 400, 60);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210801, 2108, 'Code', '房号', 0, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210802, 2108, 'BillCode', '账单号', 0, 1, 4, 1, 1, 0, 0, 0, 1, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210803, 2108, 'Customer', '宾客姓名', 0, 2, 2, 1, 1, 0, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210804, 2108, 'Sex', '性别', 1, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210805, 2108, 'CusCount', '人数', 0, 3, 2, 1, 1, 2, 1, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210806, 2108, 'Tel', '电话', 0, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210807, 2108, 'IDClass', '证件类型', 1, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210808, 2108, 'IDNumber', '证件号码', 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210809, 2108, 'CorpName', '单位', 0, 5, 2, 1, 1, 0, 0, 0, 0, 0, 9);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210810, 2108, 'EmpMan', '服务员', 1, 5, 4, 1, 1, 0, 0, 0, 0, 0, 10);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210811, 2108, 'BeginDate', '到店时间', 2, 6, 2, 1, 1, 0, 0, 1, 1, 0, 11);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210812, 2108, 'YDLKDate', '预离时间', 2, 6, 4, 1, 1, 0, 0, 1, 0, 0, 12);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (210813, 2108, 'Remark', '备注', 0, 7, 2, 2, 2, 0, 0, 0, 0, 0, 13);

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, PreCode, Format, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (31, 0, 31, '31', '采购入库单', '采购入库单', 31, 'JXC_IOCK', 'JXC_IOCKCJB', 'CR', 'yyyymmdd', 1400, 2000, 360, 400, 60);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3101, 31, 'Code', '单据编号', 0, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3102, 31, 'BillDate', '日期', 2, 1, 4, 1, 1, 0, 0, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3103, 31, 'Vender', '供应商', 1, 2, 2, 1, 1, 1, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3104, 31, 'InCK', '入库仓库', 1, 2, 4, 1, 1, 0, 0, 0, 0, 1, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3105, 31, 'DepartMent', '部门', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3106, 31, 'EmpMan', '经手人', 1, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3107, 31, 'BillMan', '制单人', 0, 4, 2, 1, 1, 0, 0, 0, 1, 0, 7);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (3108, 31, 'Remark', '备注', 0, 5, 2, 1, 2, 0, 0, 0, 0, 0, 8);

INSERT INTO OrderList (ID, ParentID, OrderNo, Code, Name, Caption, OrderType, TableName, TableDetail, PreCode, Format, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (41, 0, 41, '41', '销售出库单', '销售出库单', 41, 'JXC_IOCK', 'JXC_IOCKCJB', 'XC', 'yyyymmdd', 1400, 2000, 360, 400, 60);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4101, 41, 'Code', '单据编号', 0, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4102, 41, 'BillDate', '日期', 2, 1, 4, 1, 1, 0, 0, 0, 0, 0, 2);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4103, 41, 'Customer', '客户', 1, 2, 2, 1, 1, 0, 0, 0, 0, 1, 3);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4104, 41, 'OutCK', '出库仓库', 1, 2, 4, 1, 1, 0, 0, 0, 0, 1, 4);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4105, 41, 'DepartMent', '部门', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4106, 41, 'EmpMan', '经手人', 1, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4107, 41, 'BillMan', '制单人', 0, 4, 2, 1, 1, 0, 0, 0, 1, 0, 7);
INSERT INTO OrderField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (4108, 41, 'Remark', '备注', 0, 5, 2, 1, 2, 0, 0, 0, 0, 0, 8);
