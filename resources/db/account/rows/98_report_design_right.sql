-- The report designer's right (报表设置): the designer answers to it wherever it opens (its
-- 数据源 reads any table of the account set into a template). Refused by the template, granted to the
-- shipped administrator group (1) and "Admin" (2). In an older account set brought up to date
-- the right comes without these grants: its administrators have it through 1073 and 1249,
-- others once granted.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (171, 30, 5, '1096', '报表设置', 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (1, 171, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (2, 171, 'AAAAAAAXAX');
