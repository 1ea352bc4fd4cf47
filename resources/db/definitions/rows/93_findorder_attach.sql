-- The attachment grids of the bill finder: 516 for orders (bill types below 10), 517 for the
-- other bills; the columns of the record attachment grid.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (516, 0, 1, 0, 0, 'JXC_OrderFJ', '单据附件');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51601, 516, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51602, 516, 2, 'FileName', '文件名', '文件名', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51603, 516, 3, 'FileExt', '类型', '类型', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51604, 516, 4, 'FileLength', '大小', '大小', 900, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51605, 516, 5, 'FilePath', '路径', '路径', 2500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51606, 516, 6, 'RelPath', '共享目录', '共享目录', 1500, 8, 1, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51607, 516, 7, 'NoteF', '说明', '说明', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51608, 516, 8, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51609, 516, 9, 'Remark', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (517, 0, 1, 0, 0, 'JXC_IOCKFJ', '单据附件');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51701, 517, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51702, 517, 2, 'FileName', '文件名', '文件名', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51703, 517, 3, 'FileExt', '类型', '类型', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51704, 517, 4, 'FileLength', '大小', '大小', 900, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51705, 517, 5, 'FilePath', '路径', '路径', 2500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51706, 517, 6, 'RelPath', '共享目录', '共享目录', 1500, 8, 1, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51707, 517, 7, 'NoteF', '说明', '说明', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51708, 517, 8, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (51709, 517, 9, 'Remark', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
