-- The kinds of an assembly or dismantling bill, in the order the header's list shows them:
-- the first (index 0) assembles, the second takes apart.
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (47, 0, 47, 'zzcxtype', '组装拆卸类型', 12);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (421, 47, 1, '组装');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (422, 47, 2, '拆卸');
