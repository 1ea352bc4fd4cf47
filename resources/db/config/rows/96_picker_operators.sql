-- The operators as a pick list (list 80): the approvers field of a record form opens it and
-- takes the names picked. Operators and their groups share Sys_Users; the picker lists the
-- operators only (IsGroup 0).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (8080, 27, 1, 0, 0, 'Sys_Users', '操作员');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (808001, 8080, 1, 'Name', '姓名', '姓名', 1600, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (808002, 8080, 2, 'UserName', '登录名', '登录名', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (808003, 8080, 3, 'Remark', '备注', '备注', 2400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (808004, 8080, 4, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (80, 0, 80, 'Sys_Users', '操作员', '操作员', 'Sys_Users', '', '', 8080, 0, 0, '', '', 1073);
