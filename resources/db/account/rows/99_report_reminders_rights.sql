-- The shipped administrator and operator group may run the equipment reports and reminders.
UPDATE Sys_Permission SET PermString = PermString || '38|6032|6036|6040|' WHERE RoleID = 100027 AND UserID IN (1, 2);
