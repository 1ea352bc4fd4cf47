-- The views the module lists read from. Each passes every column of its table, so a list
-- shows what a record holds; the equipment view adds the department a transfer starts
-- from, the member view the name of the member's card kind. They are made here, after
-- every schema file, because the server fixes the columns of a view when it is made.
CREATE VIEW v_Member AS SELECT M.*, C.Name AS MemCardTypeName FROM Member AS M LEFT JOIN Mem_CardType AS C ON C.ID = M.MemCardType;
CREATE VIEW v_Pub_Customer AS SELECT * FROM Pub_Customer;
CREATE VIEW v_Pub_Vender AS SELECT * FROM Pub_Vender;
CREATE VIEW v_RS_Employee AS SELECT * FROM RS_Employee;
CREATE VIEW v_HTB AS SELECT * FROM HTB;
CREATE VIEW v_YL_JS AS SELECT * FROM YL_JS;
CREATE VIEW v_EquipMent AS SELECT E.*, E.UseDepartment AS NewDepartMent FROM EquipMent AS E;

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
