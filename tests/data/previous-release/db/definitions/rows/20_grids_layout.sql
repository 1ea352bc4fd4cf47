-- Grid type 27: the places of the product's module (table Hotel), the list beside the
-- place-group tree. Two header rows, so that a window can write a group caption over
-- several columns; each column's own caption fills both rows.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (27, 27, 2, 0, 0, 'Hotel', '营业场所');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2701, 27, 1, 'Code', '编号', '编号', 1400, 8, 1, '', 0, 2, 1, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2702, 27, 2, 'Name', '名称', '名称', 2200, 8, 1, '', 0, 0, 1, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2703, 27, 3, 'State', '状态', '状态', 800, 0, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2704, 27, 4, 'OrderNo', '序号', '序号', 800, 3, 7, '', 0, 1, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2705, 27, 5, 'GroupID', '分组', '分组', 800, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2706, 27, 6, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
