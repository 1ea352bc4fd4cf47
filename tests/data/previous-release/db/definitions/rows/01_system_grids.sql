-- Grid types of the system windows (module id 0).

-- 110: the operation log viewer.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (110, 0, 1, 0, 0, 'Sys_Log', '系统日志');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1, 110, 1, 'ID', 'ID', 'ID', 600, 5, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2, 110, 2, 'OccurTime', '时间', '时间', 2500, 7, 1, 'yyyy-MM-dd HH:mm:ss', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3, 110, 3, 'LoginUserName', '操作员', '操作员', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (4, 110, 4, 'Operation', '操作对象', '操作对象', 1500, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (5, 110, 5, 'Action', '动作', '动作', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (6, 110, 6, 'BillCode', '单据编号', '单据编号', 2500, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7, 110, 7, 'ComputerName', '计算机名', '计算机名', 1500, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (8, 110, 8, 'ComputerIP', 'IP地址', 'IP地址', 1400, 8, 1, '', 0, 0, 0, 'tpRead');

-- 120: the account-set window; ChineseName is the word captions use for an account set.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (120, 0, 1, 0, 0, 'wzdFile', '帐套');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (9, 120, 1, 'IsDft', '默认', '默认', 600, 11, 4, '', 0, 0, 0, 'tpCheck');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (10, 120, 2, 'DBName', '帐套编号', '帐套编号', 1500, 8, 1, '', 0, 1, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (11, 120, 3, 'ChineseName', '帐套名称', '帐套名称', 2200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (12, 120, 4, 'CreateTime', '创建时间', '创建时间', 2500, 7, 1, 'yyyy-MM-dd HH:mm:ss', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (13, 120, 5, 'DBSource', '位置', '位置', 3000, 8, 1, '', 0, 0, 0, 'tpRead');
