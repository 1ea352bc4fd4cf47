-- The member grades' right (会员等级): the grades and their discounts are what every member
-- card takes off a bill, so adding, changing and deleting them answers to it, in the list
-- window as at its opening. Allowed by the template, as the other base data are; the shipped
-- group 收银员 is refused it by its own row, and so are the cashiers an earlier release added
-- to the group, once this version upgrades their set (their rows follow the group's).
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (172, 20, 13, '1355', '会员等级', 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (1, 172, 'AAAAAAAXAX');
INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (2, 172, 'AAAAAAAXAX');
