-- The warehouses are kept in the dictionary editor too, as the kind "仓库设置" over JXC_CK.
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, tblName, GridType) VALUES (52, 0, 52, 'CkSet', '仓库设置', 'JXC_CK', 7501);
