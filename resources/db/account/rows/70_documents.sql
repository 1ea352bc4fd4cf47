-- The roots of the module windows' group trees: row 0 of each group table, outside the
-- groups themselves (ParentID -1), so that the groups under it are those of ParentID 0.
INSERT INTO Pub_CusGroup (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有客户', '0');
INSERT INTO Pub_VenGroup (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有往来单位', '0');
INSERT INTO Mem_Group (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有会员', '0');
INSERT INTO RS_EmpGroup (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有员工', '0');
INSERT INTO YL_JSGroup (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有技师', '0');
INSERT INTO HT_Group (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有合同', '0');
INSERT INTO Equip_Group (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有设备', '0');
INSERT INTO Hotel_Group (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES (0, -1, 0, '', '所有房间', '0');
