-- The shipped administrator and operator group may run the chart analyses.
UPDATE Sys_Permission SET PermString = PermString || '2160|2161|2162|2163|' WHERE RoleID = 100027 AND UserID IN (1, 2);
