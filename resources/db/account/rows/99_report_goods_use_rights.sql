-- The shipped administrator and operator group may run the goods-use analysis.
UPDATE Sys_Permission SET PermString = PermString || '2417|' WHERE RoleID = 100027 AND UserID IN (1, 2);
