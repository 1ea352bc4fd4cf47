-- The right to void a settled guest bill (删除账单 of the guest-bill manager): refused by the
-- template, granted to the shipped administrator group (1) and "Admin" (2), the rows that
-- hold 1073 and 1249. In an older account set brought up to date the right comes without
-- these grants: its administrators have it through 1073 and 1249, others once granted.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (170, 10, 20, '1253', '删除结账单', 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (1, 170, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (2, 170, 'AAAAAAAXAX');
