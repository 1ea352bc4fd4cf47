-- The stock-take of the equipment (document type 5036, the list the main window's 1219
-- opens): stock-takes filed in groups, each counting the equipment of one department
-- (自动盘点资产 in its line grid fills the lines), with the equipment line grid 6028.
INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, Name, GridType, TableSub, TableSubView, GridTypeC, PropType, TableGroup, TGField, GridTypeG, SoftID, PreCode, Format, AutoCode, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (5036, 0, 5036, 'Equip_PDM', '资产盘点', '资产盘点', 5036, 'Equip_PDD', 'Equip_PDD', 6028, '6', 'Equip_PDGroup', 'GroupID', 0, 5, 'ZCPD', 'yyyymmdd', 1, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (503601, 5036, 'Code', '单据编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (503602, 5036, 'BillDate', '盘点日期', 2, 1, 4, 1, 1, 0, 0, 0, 0, 0, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (503603, 5036, 'Name', '盘点说明', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (503604, 5036, 'DepartMent', '部门', 1, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (503605, 5036, 'EmpMan', '盘点人', 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (503606, 5036, 'BillMan', '制单人', 0, 3, 4, 1, 1, 0, 0, 0, 1, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (503607, 5036, 'Remark', '备注', 0, 4, 2, 1, 2, 0, 0, 0, 0, 0, 7);

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (5036, 5, 1, 0, 0, 'Equip_PDM', '资产盘点');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503601, 5036, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503602, 5036, 2, 'Code', '单据编号', '单据编号', 1300, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503603, 5036, 3, 'Name', '盘点说明', '盘点说明', 1600, 8, 1, '', 0, 2, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503604, 5036, 4, 'BillDate', '盘点日期', '盘点日期', 1100, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503605, 5036, 5, 'DepartMent', '部门', '部门', 1000, 8, 1, '', 0, 3, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503606, 5036, 6, 'EmpMan', '盘点人', '盘点人', 900, 8, 1, '', 0, 4, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503607, 5036, 7, 'BillMan', '制单人', '制单人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503608, 5036, 8, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (503609, 5036, 9, 'GroupID', '分组', '分组', 600, 3, 7, '', 1, 0, 0, 'tpRead');
