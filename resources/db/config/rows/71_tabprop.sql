-- The property pages of the module windows (the pane beside their record lists).
-- Module ids (SoftID) used here, as the module rows, navigator and command tables use them:
--   1   suppliers (Pub_Vender)          2   customers and partners (Pub_Customer)
--   3   members (Member)                5   equipment (EquipMent)
--   7   staff (RS_Employee)             82  contracts (HTB)
--   262 technicians (YL_JS, the typed-list row the technician list opens with)
-- Members have first-level tabs (TabPropM): their pages carry ObjID = the tab's TabData.
-- Page kinds (ControlType): 4 text summary, 5 grid rows, 6 attachments, 7 remark. An
-- attachment page's ChildTableName holds the record's one picture.

INSERT INTO TabPropM (ID, SoftID, OrderNo, TabCaption, TabVisible, TabData, GridType, GridChild, HasToolBar, TableName, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (301, 3, 0, '消费', 1, 31, 0, 0, 0, '', '', '', 0, 0, 0);
INSERT INTO TabPropM (ID, SoftID, OrderNo, TabCaption, TabVisible, TabData, GridType, GridChild, HasToolBar, TableName, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (302, 3, 1, '资料', 1, 32, 0, 0, 0, '', '', '', 0, 0, 0);

INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (10101, 0, 0, '采购单据', 'JXC_IOCK', 7101, 1, '采购单据', 1, 8, 130, 1, '', '', 4500, 5, 31);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (10102, 0, 1, '付款单据', 'JXC_SFB', 7101, 1, '付款单据', 1, 0, 0, 1, '', '', 0, 5, 71);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (10103, 0, 2, '附件', 'CRM_VenImg', 1002, 1, '附件', 1, 0, 0, 1, '', '', 0, 6, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (10104, 0, 3, '详细资料', '', 0, 1, '详细资料', 1, 0, 0, 0, '', '', 0, 4, 0);

INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (20101, 0, 0, '销售单据', 'JXC_IOCK', 7101, 2, '销售单据', 1, 8, 130, 1, '', '', 4500, 5, 41);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (20102, 0, 1, '收款单据', 'JXC_SFB', 7101, 2, '收款单据', 1, 0, 0, 1, '', '', 0, 5, 81);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (20103, 0, 2, '联系记录', 'CRM_RelInfo', 3034, 2, '联系记录', 1, 9, 0, 1, '', '', 0, 5, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (20104, 0, 3, '附件', 'CRM_CusImg', 1002, 2, '附件', 1, 0, 0, 1, '', '', 0, 6, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (20105, 0, 4, '详细资料', '', 0, 2, '详细资料', 1, 0, 0, 0, '', '', 0, 4, 0);

INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (30101, 31, 0, '消费单据', 'JXC_IOCK', 7101, 3, '消费单据', 1, 8, 130, 1, '', '', 4500, 5, 46);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (30102, 31, 1, '充值记录', 'Mem_Pay', 7102, 3, '充值记录', 1, 0, 0, 1, '', '', 0, 5, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (30103, 31, 2, '结账记录', 'Hotel_SFB', 7103, 3, '结账记录', 1, 0, 0, 0, '', '', 0, 5, 1);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (30104, 32, 0, '附件', 'Mem_Img', 1002, 3, '附件', 1, 0, 0, 1, 'Mem_Photo', '', 0, 6, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (30105, 32, 1, '备注', '', 0, 3, '备注', 1, 0, 0, 1, '', '', 0, 7, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (30106, 32, 2, '详细资料', '', 0, 3, '详细资料', 1, 0, 0, 0, '', '', 0, 4, 0);

INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (50101, 0, 0, '附件', 'Equip_Img', 1002, 5, '附件', 1, 0, 0, 1, '', '', 0, 6, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (50102, 0, 1, '详细资料', '', 0, 5, '详细资料', 1, 0, 0, 0, '', '', 0, 4, 0);

INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (70101, 0, 0, '附件', 'RS_EmpImg', 1002, 7, '附件', 1, 0, 0, 1, 'RS_EmpPhoto', '', 0, 6, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (70102, 0, 1, '备注', '', 0, 7, '备注', 1, 0, 0, 1, '', '', 0, 7, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (70103, 0, 2, '详细资料', '', 0, 7, '详细资料', 1, 0, 0, 0, '', '', 0, 4, 0);

INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (82101, 0, 0, '附件', 'HT_Img', 1002, 82, '附件', 1, 0, 0, 1, '', '', 0, 6, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (82102, 0, 1, '详细资料', '', 0, 82, '详细资料', 1, 0, 0, 0, '', '', 0, 4, 0);

INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (26201, 0, 0, '附件', 'YL_JSImg', 1002, 262, '附件', 1, 0, 0, 1, 'YL_JSPhoto', '', 0, 6, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (26202, 0, 1, '备注', '', 0, 262, '备注', 1, 0, 0, 1, '', '', 0, 7, 0);
INSERT INTO TabPropInfo (ID, ObjID, OrderNo, Caption, TableName, GridType, SoftID, TabCaption, TabVisible, TabData, GridChild, HasToolBar, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) VALUES (26203, 0, 2, '详细资料', '', 0, 262, '详细资料', 1, 0, 0, 0, '', '', 0, 4, 0);
