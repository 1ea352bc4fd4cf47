-- Grid types of the form designer (module id 0): its list of bill types (114) and of
-- document types (115), and the print templates of a definition (116).

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (114, 0, 1, 0, 0, 'OrderList', '单据样式设置');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11401, 114, 1, 'ID', '编号', '编号', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11402, 114, 2, 'GridType', '表格类型', '表格类型', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11403, 114, 3, 'Name', '名称', '名称', 1400, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11404, 114, 4, 'Caption', '标题', '标题', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11405, 114, 5, 'Rows', '行数', '行数', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11406, 114, 6, 'Cols', '列数', '列数', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11407, 114, 7, 'RowHeight', '行高', '行高', 700, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11408, 114, 8, 'ColWidth', '内容宽度', '内容宽度', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11409, 114, 9, 'lblWidth', '标题宽度', '标题宽度', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11410, 114, 10, 'PreCode', '编号前缀', '编号前缀', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11411, 114, 11, 'Format', '编号格式', '编号格式', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11412, 114, 12, 'RptFileName', '报表文件', '报表文件', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11413, 114, 13, 'SpaceColWidth', '列间距', '列间距', 700, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11414, 114, 14, 'SpaceRowHeight', '行间距', '行间距', 700, 3, 7, '', 0, 0, 0, 'tpEdit');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (115, 0, 1, 0, 0, 'DBTblList', '数据表样式设置');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11501, 115, 1, 'ID', '编号', '编号', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11502, 115, 2, 'GridType', '表格类型', '表格类型', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11503, 115, 3, 'tblName', '数据表', '数据表', 1400, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11504, 115, 4, 'Caption', '标题', '标题', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11505, 115, 5, 'Rows', '行数', '行数', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11506, 115, 6, 'Cols', '列数', '列数', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11507, 115, 7, 'RowHeight', '行高', '行高', 700, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11508, 115, 8, 'ColWidth', '内容宽度', '内容宽度', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11509, 115, 9, 'lblWidth', '标题宽度', '标题宽度', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11510, 115, 10, 'AutoCode', '自动编号', '自动编号', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11511, 115, 11, 'DateField', '日期字段', '日期字段', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11512, 115, 12, 'PreCode', '编号前缀', '编号前缀', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11513, 115, 13, 'Format', '编号格式', '编号格式', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11514, 115, 14, 'RptFileName', '报表文件', '报表文件', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11515, 115, 15, 'SpaceColWidth', '列间距', '列间距', 700, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11516, 115, 16, 'SpaceRowHeight', '行间距', '行间距', 700, 3, 7, '', 0, 0, 0, 'tpEdit');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (116, 0, 1, 0, 0, 'DBTblDftRpt', '默认报表文件');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11601, 116, 1, 'ID', '编号', '编号', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11602, 116, 2, 'ObjID', '定义', '定义', 600, 3, 7, '', 1, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11603, 116, 3, 'OrderNo', '序号', '序号', 600, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11604, 116, 4, 'FileName', '报表文件', '报表文件', 2400, 8, 1, '', 0, 0, 0, 'tpEdit');
