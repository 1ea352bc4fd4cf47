-- The report rights of the shipped administrator and operator group: every analysis shipped
-- with the program, so that a new installation can open its reports.
UPDATE Sys_Permission SET PermString = '|1|65|70|71|73|74|75|76|406|420|423|519|2146|2147|2150|2739|8100|8101|8102|8103|8104|8105|8106|8107|8108|8109|8110|8111|8112|8200|8201|8202|8203|8204|8205|8206|8207|16001|16002|16003|16004|16005|16006|16007|16008|' WHERE RoleID = 100027 AND UserID IN (1, 2);
