-- What the front desk of a new account set needs besides its first places, rate type and
-- technicians: the guest dictionaries of the bill headers and the right of the board's
-- command "并入客房".

-- Guest grades and guest sources of the opening and guest-data headers (fields CusGrade and
-- CusSource). Payment modes (SKMode) and id kinds (IDClass) read the dictionaries SFKMode
-- and certtype of the system rows; sex is a fixed list.
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (631, 0, 631, 'CusGrade', '宾客等级', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (632, 0, 632, 'CusSource', '客人来源', 12);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6301, 631, 1, '普通宾客');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6302, 631, 2, '贵宾');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6303, 631, 3, '钻石贵宾');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6311, 632, 1, '散客');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6312, 632, 2, '会员');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6313, 632, 3, '协议单位');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6314, 632, 4, '电话预订');

-- The board's command "并入客房" (1201) in the function tree beside the other front-desk
-- commands, allowed to the administrators.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (163, 10, 19, '1201', '并入客房', 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (1, 163, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (2, 163, 'AAAAAAAXAX');
