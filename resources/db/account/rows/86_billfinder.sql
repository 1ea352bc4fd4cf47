-- The review texts of the contract audit: the reviewer chooses one (or types his own); a
-- project is settled once every document that needs approval reads 同意.
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (861, 0, 861, 'AuthCont', '评审意见', 12);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (8611, 861, 1, '同意');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (8612, 861, 2, '不同意');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (8613, 861, 3, '修改后再审');
