-- A second operators' group to start cashiers from: the front desk and its bills, the print
-- preview, changing one's own password and handing the till over; base data, reports and
-- administration are refused by rows of the group's own, so that an operator added to the
-- group starts with exactly these rights. Its key lies far above the numbers operators get.
-- Voids and discounts stay a manager's: the group may not change the prices of 增加消费 (修改,
-- operation 3: the line and bill discount) nor of 宾客结账 (its discount and settling again),
-- nor void a settlement (删除, operation 4), delete an open bill (删除 of 宾客开单: the box of
-- 删除当前开单 asks for an operator who holds it) or delete a settled bill (删除结账单).
INSERT INTO Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd, Grade, IsGroup) VALUES (90001, 0, 2, '收银员', '收银员', '', 1, 1);

INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 100, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 101, 'AAAXAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 102, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 103, 'AAXAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 104, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 105, 'AAXXAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 106, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 107, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 108, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 109, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 110, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 111, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 112, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 113, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 114, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 115, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 116, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 117, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 118, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 119, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 120, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 121, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 122, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 123, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 124, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 125, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 126, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 127, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 128, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 129, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 130, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 131, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 132, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 134, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 135, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 136, 'ASSSSSSXSX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 137, 'ASSSSSSXSX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 138, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 139, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 140, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 141, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 142, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 143, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 144, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 145, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 146, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 147, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 148, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 149, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 150, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 151, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 152, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 163, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 170, 'XXXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (90001, 172, 'XXXXXXXXXX');
