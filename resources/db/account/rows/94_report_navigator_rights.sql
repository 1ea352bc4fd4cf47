-- The shipped administrator and operator group may also open the navigator's own analyses
-- (stock alarms, receivables, payables, contracts).
UPDATE Sys_Permission SET PermString = PermString || '11|12|21|22|31|32|51|' WHERE RoleID = 100027 AND UserID IN (1, 2);
