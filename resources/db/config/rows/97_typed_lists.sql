-- The charging settings (list 263): the rate types of the front desk, without groups.
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (263, 0, 263, 'YL_RateList', '计费设置', '计费设置', 'YL_RateList', '', '', 26301, 0, 0, '', '', 1200);
-- The report templates (list 28): the analyses of the report tree as kinds, their default
-- template files as items.
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (28, 0, 28, 'AnlyDftRptFile', '缺省报表', '缺省报表', 'AnlyDftRptFile', 'AnlyList', '', 28001, 0, 0, 'ObjID', 'ObjID', 0);
