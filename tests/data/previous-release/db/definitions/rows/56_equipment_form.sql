-- The equipment issue document (6027) with its detail rows (grid type 6028): header fields,
-- and the columns of the detail grid.

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableSub, TableSubView, TableRel, DateCode, GridTypeC, PropType, PreCode, Format, AutoCode, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (6027, 0, 6027, 'Equip_IOM', '设备出库单', 6027, 'Equip_IOD', '', 'EquipMent', 'BookInDate', 6028, '6', 'SBCK', 'yyyymmdd', 1, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (602701, 6027, 'Code', '单据编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (602702, 6027, 'BillDate', '日期', 2, 1, 4, 1, 1, 0, 0, 0, 0, 0, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (602703, 6027, 'ProjName', '工程项目', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (602704, 6027, 'DepartMent', '部门', 1, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (602705, 6027, 'EmpMan', '经手人', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (602706, 6027, 'BillMan', '制单人', 0, 3, 4, 1, 1, 0, 0, 0, 1, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (602707, 6027, 'Remark', '备注', 0, 4, 2, 1, 2, 0, 0, 0, 0, 0, 7);

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (6028, 0, 1, 0, 0, 'Equip_IOD', '设备明细');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602801, 6028, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602802, 6028, 2, 'Code', '设备编号', '设备编号', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602803, 6028, 3, 'BarCode', '条码', '条码', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602804, 6028, 4, 'Name', '设备名称', '设备名称', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602805, 6028, 5, 'XHType', '型号', '型号', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602806, 6028, 6, 'Amount', '数量', '数量', 800, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602807, 6028, 7, 'AmountEx', '实点数', '实点数', 800, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602808, 6028, 8, 'AmountDiff', '差异', '差异', 800, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602809, 6028, 9, 'IOState', '状态', '状态', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602810, 6028, 10, 'Memo', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (602811, 6028, 11, 'ObjID', '设备ID', '设备ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
