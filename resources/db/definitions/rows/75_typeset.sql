-- Grid type 12: the items of a category dictionary (Pub_TypeDetail).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (12, 0, 1, 0, 0, 'Pub_TypeDetail', '类别维护');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75001, 12, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75002, 12, 2, 'Code', '编码', '编码', 1000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75003, 12, 3, 'Name', '名称', '名称', 2200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75004, 12, 4, 'SName', '简码', '简码', 1000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75005, 12, 5, 'Data', '数值', '数值', 900, 5, 7, '', 1, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75006, 12, 6, 'ForeColor', '字体颜色', '字体颜色', 1000, 8, 1, '', 1, 0, 0, 'tpButtonEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75007, 12, 7, 'BackColor', '背景颜色', '背景颜色', 1000, 8, 1, '', 0, 0, 0, 'tpButtonEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75008, 12, 8, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75009, 12, 9, 'IsSys', '系统', '系统', 600, 11, 4, '', 0, 0, 0, 'tpCheck');

-- Grid type 7501: the warehouses (JXC_CK) in the dictionary editor.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (7501, 0, 1, 0, 0, 'JXC_CK', '仓库设置');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75101, 7501, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75102, 7501, 2, 'Code', '编码', '编码', 1000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75103, 7501, 3, 'Name', '仓库名称', '仓库名称', 2200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75104, 7501, 4, 'SName', '简码', '简码', 1000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (75105, 7501, 5, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpEdit');
