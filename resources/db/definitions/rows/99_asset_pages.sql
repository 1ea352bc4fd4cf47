-- The equipment's technical parameters page (grid type 6005): its columns and the input
-- form of one parameter.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (6005, 0, 1, 0, 0, 'Equip_Param', '技术参数');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600501, 6005, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600502, 6005, 2, 'Name', '参数名称', '参数名称', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600503, 6005, 3, 'ParamValue', '参数值', '参数值', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600504, 6005, 4, 'Unit', '单位', '单位', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600505, 6005, 5, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 0, 'tpRead');

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableSub, TableSubView, TableRel, DateCode, GridTypeC, PropType, PreCode, Format, AutoCode, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (6005, 0, 6005, 'Equip_Param', '技术参数', 6005, '', '', '', '', 0, '0', '', '', 0, 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600501, 6005, 'Name', '参数名称', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600502, 6005, 'ParamValue', '参数值', 0, 1, 4, 1, 1, 0, 0, 0, 0, 0, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600503, 6005, 'Unit', '单位', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600504, 6005, 'Remark', '备注', 0, 3, 2, 1, 2, 0, 0, 0, 0, 0, 4);
