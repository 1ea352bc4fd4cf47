-- Grid layouts and input forms of the property pages of the module windows: bills of a
-- record (7101), member payments (7102), front-desk payments (7103), contact records
-- (3034: rows of the customer's own, which the page also imports from a file), the
-- attachment file list (1002) and the equipment scrapping form (5010).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (7101, 0, 1, 0, 0, 'JXC_IOCK', '相关单据');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710101, 7101, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710102, 7101, 2, 'Code', '单据编号', '单据编号', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710103, 7101, 3, 'BillDate', '单据日期', '单据日期', 1600, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710104, 7101, 4, 'OrderType', '单据类型', '单据类型', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710105, 7101, 5, 'Customer', '客户', '客户', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710106, 7101, 6, 'Vender', '供应商', '供应商', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710107, 7101, 7, 'TotalPrice', '单据金额', '单据金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710108, 7101, 8, 'RealSFMoney', '实收付', '实收付', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710109, 7101, 9, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710110, 7101, 10, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (7102, 0, 1, 0, 0, 'Mem_Pay', '充值记录');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710201, 7102, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710202, 7102, 2, 'PayDate', '日期', '日期', 1600, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710203, 7102, 3, 'JFValue', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710204, 7102, 4, 'JF', '积分', '积分', 900, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710205, 7102, 5, 'SKMode', '收款方式', '收款方式', 1100, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710206, 7102, 6, 'BillMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710207, 7102, 7, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (7103, 0, 1, 0, 0, 'Hotel_SFB', '结账记录');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710301, 7103, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710302, 7103, 2, 'BillCode', '单据编号', '单据编号', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710303, 7103, 3, 'CustomerCode', '会员卡号', '会员卡号', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710304, 7103, 4, 'SKMode', '收款方式', '收款方式', 1100, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710305, 7103, 5, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710306, 7103, 6, 'BillDate', '日期', '日期', 1600, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (710307, 7103, 7, 'BillMan', '收银员', '收银员', 900, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (3034, 0, 1, 0, 0, 'CRM_RelInfo', '联系记录');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303401, 3034, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303402, 3034, 2, 'RelDate', '联系日期', '联系日期', 1600, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303403, 3034, 3, 'RelMan', '联系人', '联系人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303404, 3034, 4, 'RelMode', '联系方式', '联系方式', 1000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303405, 3034, 5, 'RelContent', '联系内容', '联系内容', 2000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303406, 3034, 6, 'RelResult', '结果', '结果', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303407, 3034, 7, 'NextRelDate', '下次联系', '下次联系', 1600, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303408, 3034, 8, 'NextRelContent', '下次内容', '下次内容', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (303409, 3034, 9, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (1002, 0, 1, 0, 0, 'Pub_CJImg', '附件');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100201, 1002, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100202, 1002, 2, 'FileName', '文件名', '文件名', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100203, 1002, 3, 'FileExt', '类型', '类型', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100204, 1002, 4, 'FileLength', '大小', '大小', 900, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100205, 1002, 5, 'FilePath', '路径', '路径', 2500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100206, 1002, 6, 'RelPath', '共享目录', '共享目录', 1500, 8, 1, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100207, 1002, 7, 'NoteF', '说明', '说明', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100208, 1002, 8, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100209, 1002, 9, 'Remark', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableSub, TableSubView, TableRel, DateCode, GridTypeC, PropType, PreCode, Format, AutoCode, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (7102, 0, 7102, 'Mem_Pay', '充值记录', 7102, '', '', '', '', 0, '0', '', '', 0, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (710201, 7102, 'PayDate', '日期', 2, 1, 2, 1, 1, 0, 0, 1, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (710202, 7102, 'JFValue', '金额', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (710203, 7102, 'JF', '积分', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (710204, 7102, 'SKMode', '收款方式', 1, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (710205, 7102, 'BillMan', '经手人', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (710206, 7102, 'Remark', '备注', 0, 4, 2, 1, 2, 0, 0, 0, 0, 0, 6);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableSub, TableSubView, TableRel, DateCode, GridTypeC, PropType, PreCode, Format, AutoCode, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (3034, 0, 3034, 'CRM_RelInfo', '联系记录', 3034, '', '', '', '', 0, '0', '', '', 0, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303401, 3034, 'RelDate', '联系日期', 2, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303402, 3034, 'RelMan', '联系人', 0, 1, 4, 1, 1, 0, 0, 0, 0, 0, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303403, 3034, 'RelMode', '联系方式', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303404, 3034, 'EmpMan', '业务员', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303405, 3034, 'RelContent', '联系内容', 0, 3, 2, 1, 2, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303406, 3034, 'RelResult', '结果', 0, 4, 2, 1, 2, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303407, 3034, 'NextRelDate', '下次联系', 2, 5, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (303408, 3034, 'NextRelContent', '下次内容', 0, 5, 4, 1, 1, 0, 0, 0, 0, 0, 8);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableSub, TableSubView, TableRel, DateCode, GridTypeC, PropType, PreCode, Format, AutoCode, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (5010, 0, 5010, 'EquipMent', '设备报废', 5010, '', '', '', '', 0, '0', '', '', 0, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (501001, 5010, 'Code', '设备编号', 0, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (501002, 5010, 'Name', '设备名称', 0, 1, 4, 1, 1, 0, 0, 0, 1, 0, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (501003, 5010, 'UseState', '使用状态', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (501004, 5010, 'UseDepartment', '使用部门', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
