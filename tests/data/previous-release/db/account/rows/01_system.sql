-- The rows a new account set starts with: the administrator, company information items,
-- business options, the base currency and the board's state colours.

-- Group 1 holds the administrator "Admin", whose password is empty (stored as its hash).
INSERT INTO Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd, Grade, IsGroup) VALUES (1, 0, 1, '系统管理员', '系统管理员', '', 0, 1);
INSERT INTO Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd, Grade, IsGroup) VALUES (2, 1, 1, 'Admin', 'Admin', '$argon2id$v=19$m=65536,t=2,p=1$AVoMdq/LLghSDbacbAgwuA$/6wk2/Q+77++DraQMH+U+tYG7ZHW1TwacTHvTOmGZQ4', 0, 0);

INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (1, 'CorpName', '公司名称', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (2, 'CorpAddress', '公司地址', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (3, 'CorpTel', '联系电话', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (4, 'CorpFax', '传真', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (5, 'CorpPost', '邮政编码', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (6, 'CorpWebUrl', '公司网址', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (7, 'Mobile', '手机', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (8, 'LinkMan', '联系人', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (9, 'CorpBankName', '开户银行', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (10, 'CorpBankNumber', '银行帐号', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (11, 'ZYLB', '专业类别', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (12, 'RGNTYPE', '区域类型', 1, '');
INSERT INTO Sys_Info (ID, Code, Name, IsOrg, Cont) VALUES (13, 'PROJTYPE', '项目类型', 1, '');

-- Business options: bill and stock options (group 1), then the front desk's timed fees (group 2).
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (1, 1, 'NeedAudit', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (2, 1, 'AllowSameMakeOrder', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (3, 1, 'AllowZeroKC', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (4, 1, 'AllowFKCJZ', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (5, 1, 'THAutoCalcDD', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (6, 1, 'GoodsPriceCalcType', '0');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (7, 1, 'AutoBuildLLD', '0');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (8, 1, 'AmountLen', '2');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (9, 1, 'MoneyLen', '2');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (10, 2, 'chkJF0', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (11, 2, 'chkJF1', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (12, 2, 'chkJF2', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (13, 2, 'chkJF3', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (14, 2, 'txtJF0', '06:00');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (15, 2, 'txtJF1', '12:00');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (16, 2, 'txtJF2', '18:00');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (17, 2, 'txtJF3', '30');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (18, 2, 'txtJF4', '1');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (19, 2, 'txtJF5', '6');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (20, 2, 'txtJF6', '00:00');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (21, 2, 'txtJF7', '5');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (22, 2, 'txtJF8', '0');

INSERT INTO Sys_MoneyTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (1, 1, '人民币', '人民币', 1);

-- State colours of colour object 27 (Windows colour numbers, red + 256 x green + 65536 x blue).
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (0, 27, 1, '可供', '空闲', 0, 16777215);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (1, 27, 2, '占用', '正在消费', 16777215, 255);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (2, 27, 3, '预订', '已预订', 0, 65535);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (3, 27, 4, '清理', '待清理', 0, 12632256);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (4, 27, 5, '维修', '维修中', 16777215, 8421504);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (5, 27, 6, '自用', '内部使用', 0, 16776960);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (6, 27, 7, '停用', '不可用', 8421504, 14737632);
