-- Grid types of the settings dialogs (module id 0).

-- 112: the property-tab list of the property-tab settings dialog (rows of TabPropInfo).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (112, 0, 1, 0, 0, 'TabPropInfo', '属性页显示设置');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11201, 112, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11202, 112, 2, 'TabCaption', '属性页标题', '属性页标题', 2600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11203, 112, 3, 'TabVisible', '显示', '显示', 700, 11, 4, '', 0, 0, 0, 'tpCheck');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11204, 112, 4, 'SqlNo', '排序次序', '排序次序', 900, 3, 7, '', 1, 0, 0, 'tpEdit');
