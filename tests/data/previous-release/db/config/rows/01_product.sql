-- The rows a first start needs: schema and system versions, the definitions-import flag
-- (not yet imported) and the product profile of module id 27.

INSERT INTO DBInfo (ID, DBVer, DBSysVer, UpdateTime, Remark) VALUES (1, 1, 2, '2024-01-01 00:00:00', NULL);
INSERT INTO SysVer (ID, ValueF, Remark) VALUES (1, 1, NULL);
INSERT INTO SysInfo (ID, Code, Name, ValueF) VALUES (1, 'DefImport', '定义已导入', 0);

INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Caption, GridType, GridTypeG, TableGroup, TableName,
                      ViewName, TableList, StrIndex, RoleStrIndex, StrGridListIndex, RptStrIndex, StrNavIndex,
                      TabPropM, DftDBMtlFile, TableColor, DftCfgFile, ColorObjID, State)
VALUES (27, 27, 0, 27, '洗浴足浴管理系统', '27', '', 'Hotel_Group', 'Hotel',
        '', '', '', '', '0,27', '', '',
        '', 'zqDBMtl.sys', 'Sys_Color', 'zqDefine.sys', '27', 0);
