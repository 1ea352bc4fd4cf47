-- The equipment window's pages of rows of the equipment's own: its technical parameters
-- (grid type 6005: rows that can be copied to the other selected items) and its maintenance
-- (6021) and inspection (6025) plans, whose rows are carried out from the page.
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (50103, 0, 2, '技术参数', 'Equip_Param', 6005, 5, '技术参数', 1, 0, 0, 1, '', '', 0, 5, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (50104, 0, 3, '维修计划', 'Equip_WXJH', 6021, 5, '维修计划', 1, 0, 0, 1, '', '', 0, 5, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (50105, 0, 4, '检验计划', 'Equip_JYJH', 6025, 5, '检验计划', 1, 0, 0, 1, '', '', 0, 5, 0);
