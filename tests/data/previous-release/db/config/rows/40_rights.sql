-- The product's function tree hangs below Sys_Roles node 1 of the account set.
UPDATE SoftParm SET RoleStrIndex = '1' WHERE SoftID = 27;
