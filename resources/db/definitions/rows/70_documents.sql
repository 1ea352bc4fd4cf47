-- Record lists of the module windows: one grid type per document table, its columns in
-- list order (Code and Name first; ID and the group column hidden). SqlNo orders the list,
-- SQLFlag = 1 offers the column as a search field. Widths in twips; DataType 3 whole number,
-- 5 number, 7 date, 8 text.

-- 1001: suppliers and partners (module 1).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (1001, 27, 1, 0, 0, 'Pub_Vender', '往来单位');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100101, 1001, 1, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100102, 1001, 2, 'Name', '名称', '名称', 2600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100103, 1001, 3, 'SName', '简码', '简码', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100104, 1001, 4, 'LinkMan', '联系人', '联系人', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100105, 1001, 5, 'Tel', '电话', '电话', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100106, 1001, 6, 'MobileTel', '手机', '手机', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100107, 1001, 7, 'Fax', '传真', '传真', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100108, 1001, 8, 'Email', '电子邮件', '电子邮件', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100109, 1001, 9, 'Address', '地址', '地址', 2600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100110, 1001, 10, 'CorpProvince', '省份', '省份', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100111, 1001, 11, 'GroupName', '分组', '分组', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100112, 1001, 12, 'TotalJE', '累计金额', '累计金额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100113, 1001, 13, 'TotalYSFMoney', '已付金额', '已付金额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100114, 1001, 14, 'TotalWSFMoney', '应付余额', '应付余额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100115, 1001, 15, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100116, 1001, 16, 'GroupID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (100117, 1001, 17, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

-- 2001: customers (module 2).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (2001, 27, 1, 0, 0, 'Pub_Customer', '客户');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200101, 2001, 1, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200102, 2001, 2, 'Name', '名称', '名称', 2600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200103, 2001, 3, 'SName', '简码', '简码', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200104, 2001, 4, 'LinkMan', '联系人', '联系人', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200105, 2001, 5, 'Tel', '电话', '电话', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200106, 2001, 6, 'MobileTel', '手机', '手机', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200107, 2001, 7, 'Fax', '传真', '传真', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200108, 2001, 8, 'Email', '电子邮件', '电子邮件', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200109, 2001, 9, 'Address', '地址', '地址', 2600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200110, 2001, 10, 'CorpProvince', '省份', '省份', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200111, 2001, 11, 'GroupName', '分组', '分组', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200112, 2001, 12, 'TotalJE', '累计金额', '累计金额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200113, 2001, 13, 'TotalYSFMoney', '已收金额', '已收金额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200114, 2001, 14, 'TotalWSFMoney', '应收余额', '应收余额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200115, 2001, 15, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200116, 2001, 16, 'GroupID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (200117, 2001, 17, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

-- 3001: members (module 3).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (3001, 27, 1, 0, 0, 'Member', '会员');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300101, 3001, 1, 'Code', '会员编号', '会员编号', 1300, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300102, 3001, 2, 'Name', '姓名', '姓名', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300103, 3001, 3, 'SName', '简码', '简码', 800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300104, 3001, 4, 'Sex', '性别', '性别', 600, 8, 4, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300105, 3001, 5, 'MobileTel', '手机', '手机', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300106, 3001, 6, 'Tel', '电话', '电话', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300107, 3001, 7, 'MemCardTypeName', '卡类型', '卡类型', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300108, 3001, 8, 'MemGrade', '会员等级', '会员等级', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300109, 3001, 9, 'YHType', '折扣类型', '折扣类型', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300110, 3001, 10, 'YHAgio', '折扣', '折扣', 700, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300111, 3001, 11, 'UseFlag', '状态', '状态', 700, 8, 4, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300112, 3001, 12, 'BeginDate', '入会日期', '入会日期', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300113, 3001, 13, 'EndDate', '有效期至', '有效期至', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300114, 3001, 14, 'Birthday', '生日', '生日', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300115, 3001, 15, 'IDCard', '证件号码', '证件号码', 1800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300116, 3001, 16, 'TotalXF', '累计消费', '累计消费', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300117, 3001, 17, 'TotalXFCZK', '储值卡消费', '储值卡消费', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300118, 3001, 18, 'TotalJF', '累计积分', '累计积分', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300119, 3001, 19, 'GroupName', '分组', '分组', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300120, 3001, 20, 'Address', '地址', '地址', 2400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300121, 3001, 21, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300122, 3001, 22, 'GroupID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300123, 3001, 23, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (300124, 3001, 24, 'TotalJE', '储值余额', '储值余额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');

-- 4001: contracts (modules 4 and 82).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (4001, 27, 1, 0, 0, 'HTB', '合同');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400101, 4001, 1, 'Code', '合同编号', '合同编号', 1400, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400102, 4001, 2, 'Name', '合同名称', '合同名称', 2600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400103, 4001, 3, 'BeginDate', '签订日期', '签订日期', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400104, 4001, 4, 'jsdw', '建设单位', '建设单位', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400105, 4001, 5, 'prjmanager', '项目经理', '项目经理', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400106, 4001, 6, 'department', '部门', '部门', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400107, 4001, 7, 'TotalPrice', '合同金额', '合同金额', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400108, 4001, 8, 'SumJSMoney', '已结算金额', '已结算金额', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400109, 4001, 9, 'SumYSFMoney', '已收款', '已收款', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400110, 4001, 10, 'SumWSFMoney', '未收款', '未收款', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400111, 4001, 11, 'GCState', '工程状态', '工程状态', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400112, 4001, 12, 'FlowState', '审批状态', '审批状态', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400113, 4001, 13, 'gcaddress', '工程地址', '工程地址', 2400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400114, 4001, 14, 'GroupName', '分组', '分组', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400115, 4001, 15, 'GroupID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (400116, 4001, 16, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

-- 6001: equipment and assets (modules 5 and 6).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (6001, 27, 1, 0, 0, 'EquipMent', '设备');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600101, 6001, 1, 'Code', '设备编号', '设备编号', 1300, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600102, 6001, 2, 'Name', '设备名称', '设备名称', 2200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600103, 6001, 3, 'BarCode', '条码', '条码', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600104, 6001, 4, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600105, 6001, 5, 'Factory', '生产厂家', '生产厂家', 1800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600106, 6001, 6, 'UseDepartment', '使用部门', '使用部门', 1100, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600107, 6001, 7, 'UseState', '使用状态', '使用状态', 900, 8, 4, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600108, 6001, 8, 'Address', '存放地点', '存放地点', 1400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600109, 6001, 9, 'BGMan', '保管人', '保管人', 900, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600110, 6001, 10, 'BuildDate', '出厂日期', '出厂日期', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600111, 6001, 11, 'Amount', '数量', '数量', 800, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600112, 6001, 12, 'DayRent', '日租金', '日租金', 900, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600113, 6001, 13, 'GroupName', '分组', '分组', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600114, 6001, 14, 'GroupID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (600115, 6001, 15, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

-- 7001: staff (module 7).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (7001, 27, 1, 0, 0, 'RS_Employee', '员工');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700101, 7001, 1, 'Code', '工号', '工号', 1100, 8, 1, '', 0, 1, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700102, 7001, 2, 'Name', '姓名', '姓名', 1100, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700103, 7001, 3, 'SName', '简码', '简码', 800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700104, 7001, 4, 'Sex', '性别', '性别', 600, 8, 4, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700105, 7001, 5, 'NewDepartMent', '部门', '部门', 1100, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700106, 7001, 6, 'HeadShip', '职务', '职务', 1000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700107, 7001, 7, 'MobileTel', '手机', '手机', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700108, 7001, 8, 'Tel', '电话', '电话', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700109, 7001, 9, 'InDate', '入职日期', '入职日期', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700110, 7001, 10, 'BirthDay', '出生日期', '出生日期', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700111, 7001, 11, 'LZDate', '离职日期', '离职日期', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700112, 7001, 12, 'IDCard', '身份证号', '身份证号', 1800, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700113, 7001, 13, 'GroupName', '分组', '分组', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700114, 7001, 14, 'Address', '地址', '地址', 2400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700115, 7001, 15, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700116, 7001, 16, 'GroupID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (700117, 7001, 17, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

-- 26201: technicians (module 262).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (26201, 27, 1, 0, 0, 'YL_JS', '技师');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620101, 26201, 1, 'Code', '技师编号', '技师编号', 1100, 8, 1, '', 0, 2, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620102, 26201, 2, 'Name', '姓名', '姓名', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620103, 26201, 3, 'Sex', '性别', '性别', 600, 8, 4, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620104, 26201, 4, 'JSState', '状态', '状态', 700, 8, 4, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620105, 26201, 5, 'OrderNo', '轮牌序号', '轮牌序号', 900, 3, 7, '', 0, 1, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620106, 26201, 6, 'MobileTel', '手机', '手机', 1300, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620107, 26201, 7, 'InDate', '入职日期', '入职日期', 1200, 7, 1, 'yyyy-MM-dd', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620108, 26201, 8, 'GroupName', '分组', '分组', 1200, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620109, 26201, 9, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620110, 26201, 10, 'GroupID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2620111, 26201, 11, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

-- 26401: rooms (module 264).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (26401, 27, 1, 0, 0, 'Hotel', '房间');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640101, 26401, 1, 'Code', '房间号', '房间号', 1100, 8, 1, '', 0, 2, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640102, 26401, 2, 'Name', '名称', '名称', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640103, 26401, 3, 'GroupName', '房间类型', '房间类型', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640104, 26401, 4, 'State', '状态', '状态', 700, 3, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640105, 26401, 5, 'PriceDay', '全天房价', '全天房价', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640106, 26401, 6, 'PriceHalf', '半天房价', '半天房价', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640107, 26401, 7, 'PriceHour', '钟点房价', '钟点房价', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640108, 26401, 8, 'MinConsume', '最低消费', '最低消费', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640109, 26401, 9, 'MaxMans', '最多人数', '最多人数', 900, 5, 7, '0', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640110, 26401, 10, 'AmountBed', '床位数', '床位数', 800, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640111, 26401, 11, 'RoomTel', '房间电话', '房间电话', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640112, 26401, 12, 'OrderNo', '序号', '序号', 700, 3, 7, '', 0, 1, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640113, 26401, 13, 'ObjID', '分组ID', '分组ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2640114, 26401, 14, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

-- Input forms of the document tables the module windows list (the forms of members 3001
-- and staff 7001 exist already). The list's search box reads a field's Style: 0 a text box,
-- any other a drop-down. Col counts half columns (2 first column, 4 second); Style 0 text,
-- 1 drop-down, 2 date.

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableView, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (1001, 0, 1001, 'Pub_Vender', '往来单位', 1001, 'v_Pub_Vender', 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100101, 1001, 'Code', '编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100102, 1001, 'Name', '名称', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100103, 1001, 'SName', '简码', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100104, 1001, 'LinkMan', '联系人', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100105, 1001, 'Tel', '电话', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100106, 1001, 'MobileTel', '手机', 0, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100107, 1001, 'Fax', '传真', 0, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100108, 1001, 'Email', '电子邮件', 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100109, 1001, 'CorpCountry', '国家', 1, 5, 2, 1, 1, 0, 0, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100110, 1001, 'CorpProvince', '省份', 1, 5, 4, 1, 1, 0, 0, 0, 0, 0, 10);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100111, 1001, 'CorpCity', '城市', 0, 6, 2, 1, 1, 0, 0, 0, 0, 0, 11);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100112, 1001, 'Address', '地址', 0, 6, 4, 1, 1, 0, 0, 0, 0, 0, 12);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (100113, 1001, 'Remark', '备注', 0, 7, 2, 1, 1, 0, 0, 0, 0, 0, 13);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableView, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (2001, 0, 2001, 'Pub_Customer', '客户', 2001, 'v_Pub_Customer', 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200101, 2001, 'Code', '编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200102, 2001, 'Name', '名称', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200103, 2001, 'SName', '简码', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200104, 2001, 'LinkMan', '联系人', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200105, 2001, 'Tel', '电话', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200106, 2001, 'MobileTel', '手机', 0, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200107, 2001, 'Fax', '传真', 0, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200108, 2001, 'Email', '电子邮件', 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200109, 2001, 'CorpCountry', '国家', 1, 5, 2, 1, 1, 0, 0, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200110, 2001, 'CorpProvince', '省份', 1, 5, 4, 1, 1, 0, 0, 0, 0, 0, 10);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200111, 2001, 'CorpCity', '城市', 0, 6, 2, 1, 1, 0, 0, 0, 0, 0, 11);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200112, 2001, 'Address', '地址', 0, 6, 4, 1, 1, 0, 0, 0, 0, 0, 12);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (200113, 2001, 'Remark', '备注', 0, 7, 2, 1, 1, 0, 0, 0, 0, 0, 13);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableView, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (4001, 0, 4001, 'HTB', '合同', 4001, 'v_HTB', 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400101, 4001, 'Code', '合同编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400102, 4001, 'Name', '合同名称', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400103, 4001, 'BeginDate', '签订日期', 2, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400104, 4001, 'jsdw', '建设单位', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400105, 4001, 'prjmanager', '项目经理', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400106, 4001, 'department', '部门', 1, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400107, 4001, 'TotalPrice', '合同金额', 0, 4, 2, 1, 1, 0, 1, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (400108, 4001, 'gcaddress', '工程地址', 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableView, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (6001, 0, 6001, 'EquipMent', '设备', 6001, 'v_EquipMent', 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600101, 6001, 'Code', '设备编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600102, 6001, 'Name', '设备名称', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600103, 6001, 'BarCode', '条码', 0, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600104, 6001, 'XHType', '规格型号', 0, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600105, 6001, 'Factory', '生产厂家', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600106, 6001, 'BuildDate', '出厂日期', 2, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600107, 6001, 'UseDepartment', '使用部门', 1, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600108, 6001, 'UseState', '使用状态', 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600109, 6001, 'Address', '存放地点', 0, 5, 2, 1, 1, 0, 0, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600110, 6001, 'BGMan', '保管人', 0, 5, 4, 1, 1, 0, 0, 0, 0, 0, 10);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600111, 6001, 'Amount', '数量', 0, 6, 2, 1, 1, 0, 1, 0, 0, 0, 11);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (600112, 6001, 'DayRent', '日租金', 0, 6, 4, 1, 1, 0, 1, 0, 0, 0, 12);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableView, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (26201, 0, 26201, 'YL_JS', '技师', 26201, 'v_YL_JS', 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2620101, 26201, 'Code', '技师编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2620102, 26201, 'Name', '姓名', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2620103, 26201, 'Sex', '性别', 1, 2, 2, 1, 1, 0, 0, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2620104, 26201, 'JSState', '状态', 1, 2, 4, 1, 1, 0, 0, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2620105, 26201, 'MobileTel', '手机', 0, 3, 2, 1, 1, 0, 0, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2620106, 26201, 'InDate', '入职日期', 2, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2620107, 26201, 'Remark', '备注', 0, 4, 2, 1, 1, 0, 0, 0, 0, 0, 7);

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableView, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (26401, 0, 26401, 'Hotel', '房间', 26401, 'v_Hotel', 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640101, 26401, 'Code', '房间号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640102, 26401, 'Name', '名称', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640103, 26401, 'PriceDay', '全天房价', 0, 2, 2, 1, 1, 0, 1, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640104, 26401, 'PriceHalf', '半天房价', 0, 2, 4, 1, 1, 0, 1, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640105, 26401, 'PriceHour', '钟点房价', 0, 3, 2, 1, 1, 0, 1, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640106, 26401, 'MinConsume', '最低消费', 0, 3, 4, 1, 1, 0, 1, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640107, 26401, 'MaxMans', '最多人数', 0, 4, 2, 1, 1, 0, 1, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640108, 26401, 'AmountBed', '床位数', 0, 4, 4, 1, 1, 0, 1, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640109, 26401, 'RoomTel', '房间电话', 0, 5, 2, 1, 1, 0, 0, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2640110, 26401, 'Address', '位置', 0, 5, 4, 1, 1, 0, 0, 0, 0, 0, 10);
