-- The navigator's typed lists: 项目类型 (list 79) and 收费项目 (list 21) of the account set,
-- each a list of groups with their items; 报表分类 (list 30), a tree of report classes kept in
-- the configuration database; and the wage sets (list 88) with their wage items, filled from
-- the columns of the wage table (grid type 8002) by the item menu's 自动填充数据.

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (79001, 27, 1, 0, 0, 'XM_Type', '项目类型');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7900101, 79001, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7900102, 79001, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7900103, 79001, 3, 'Name', '类型名称', '类型名称', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7900104, 79001, 4, 'Remark', '备注', '备注', 2400, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (79002, 27, 1, 0, 0, 'XM_TypeGroup', '项目类型分组');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7900201, 79002, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7900202, 79002, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7900203, 79002, 3, 'Name', '分组名称', '分组名称', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (79, 0, 79, 'XM_Type', '项目类型', '项目类型', 'XM_Type', 'XM_TypeGroup', '', 79001, 79002, 0, 'ObjID', 'ObjID', 1218);

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (21011, 27, 1, 0, 0, 'SF_Item', '收费项目');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101101, 21011, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101102, 21011, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101103, 21011, 3, 'Name', '项目名称', '项目名称', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101104, 21011, 4, 'Unit', '单位', '单位', 700, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101105, 21011, 5, 'Price', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101106, 21011, 6, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (21012, 27, 1, 0, 0, 'SF_ItemGroup', '收费项目分组');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101201, 21012, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101202, 21012, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2101203, 21012, 3, 'Name', '分组名称', '分组名称', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (21, 0, 21, 'SF_Item', '收费项目', '收费项目', 'SF_Item', 'SF_ItemGroup', '', 21011, 21012, 0, 'ObjID', 'ObjID', 1303);

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (30001, 0, 1, 0, 0, 'Rpt_ClassItem', '报表分类');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000101, 30001, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000102, 30001, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000103, 30001, 3, 'Name', '报表名称', '报表名称', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000104, 30001, 4, 'AnlyID', '分析编号', '分析编号', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000105, 30001, 5, 'FileName', '报表文件', '报表文件', 2000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000106, 30001, 6, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (30002, 0, 1, 0, 0, 'Rpt_Class', '报表类别');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000201, 30002, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000202, 30002, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (3000203, 30002, 3, 'Name', '类别名称', '类别名称', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (30, 0, 30, 'Rpt_Class', '报表分类', '报表分类', 'Rpt_ClassItem', 'Rpt_Class', '', 30001, 30002, 0, 'ObjID', 'ObjID', 1357);

-- The wage table: one row per employee and month; the wage items of a set name its columns.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (8002, 27, 1, 0, 0, 'GZ_GZDetail', '工资表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800201, 8002, 1, 'EmpCode', '员工编号', '员工编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800202, 8002, 2, 'EmpMan', '姓名', '姓名', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800203, 8002, 3, 'Department', '部门', '部门', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800204, 8002, 4, 'HeadShip', '职务', '职务', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800205, 8002, 5, 'JBGZ', '基本工资', '基本工资', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800206, 8002, 6, 'GWGZ', '岗位工资', '岗位工资', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800207, 8002, 7, 'JJ', '奖金', '奖金', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800208, 8002, 8, 'BT', '补贴', '补贴', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800209, 8002, 9, 'KQKK', '考勤扣款', '考勤扣款', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800210, 8002, 10, 'YFGZ', '应发工资', '应发工资', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800211, 8002, 11, 'GRSDS', '个人所得税', '个人所得税', 1000, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800212, 8002, 12, 'SFGZ', '实发工资', '实发工资', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800213, 8002, 13, 'GZBankNumber', '银行帐号', '银行帐号', 1600, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800214, 8002, 14, 'Signer', '签名', '签名', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (8003, 27, 1, 0, 0, 'GZ_ZTDetail', '工资项目');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800301, 8003, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800302, 8003, 2, 'Code', '字段', '字段', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800303, 8003, 3, 'Name', '项目名称', '项目名称', 1400, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800304, 8003, 4, 'TypeF', '项目类型', '项目类型', 1000, 3, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800305, 8003, 5, 'IsUse', '使用', '使用', 600, 11, 4, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800306, 8003, 6, 'DataType', '数据类型', '数据类型', 900, 3, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800307, 8003, 7, 'Alignment', '对齐', '对齐', 800, 3, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800308, 8003, 8, 'Width', '列宽', '列宽', 700, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800309, 8003, 9, 'Format', '格式', '格式', 800, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (8004, 27, 1, 0, 0, 'GZ_ZTB', '工资帐套');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800401, 8004, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800402, 8004, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800403, 8004, 3, 'Name', '帐套名称', '帐套名称', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (88, 0, 88, 'GZ_ZTB', '工资帐套', '工资帐套', 'GZ_ZTDetail', 'GZ_ZTB', '', 8003, 8004, 8002, 'ObjID', 'ObjID', 1318);

-- Their icons on the navigator's pages: 基本资料 (10), 经营分析 (7) and 工资管理 (9), where
-- the wage table of a month (工资表) opens beside them.
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1007, 10, 7, '1218K', '项目类型', 1620, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1008, 10, 8, '1303K', '收费项目', 3120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (702, 7, 2, '1357K', '报表分类', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (903, 9, 3, '1318K', '工资帐套', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (904, 9, 4, '1319K', '工资表', 4620, 120);

-- The report classes a new installation starts with.
INSERT INTO Rpt_Class (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '01', '营业报表', '1', 0);
INSERT INTO Rpt_Class (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (2, 0, 2, '02', '库存报表', '2', 0);
INSERT INTO Rpt_Class (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (3, 0, 3, '03', '会员报表', '3', 0);

-- The wage months' list (dlgWzdGZ): absence days and the default mark are typed in it.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (8001, 27, 1, 0, 0, 'GZ_GZZT', '工资月份');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800101, 8001, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800102, 8001, 2, 'ZTID', '帐套', '帐套', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800103, 8001, 3, 'Name', '名称', '名称', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800104, 8001, 4, 'GZDate', '日期', '日期', 1100, 7, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800105, 8001, 5, 'GZYear', '年', '年', 700, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800106, 8001, 6, 'GZMonth', '月', '月', 600, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800107, 8001, 7, 'GZDays', '天数', '天数', 700, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800108, 8001, 8, 'QQDays', '缺勤天数', '缺勤天数', 900, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800109, 8001, 9, 'IsDft', '默认', '默认', 600, 11, 4, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (800110, 8001, 10, 'IsJZ', '已结账', '已结账', 700, 11, 4, '', 0, 0, 0, 'tpRead');
