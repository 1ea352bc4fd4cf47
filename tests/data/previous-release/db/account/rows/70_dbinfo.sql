INSERT INTO Sys_DBInfo (ID, DBVer, UpdateTime, Remark) VALUES (1, 1, '2024-01-01 00:00:00', NULL);
