-- Goods and stock in a new account set: one warehouse, the top goods group, and the
-- dictionaries of bill headers (stock change types, discount types, member grades with
-- their discounts, member discount types).

INSERT INTO JXC_CK (ID, ParentID, OrderNo, Code, Name) VALUES (1, 0, 1, '01', '总仓');

INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) VALUES (1, 0, 1, '', '所有');

INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (12, 0, 12, 'ChangeType', '变动类型', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (13, 0, 13, 'AgioType', '折扣类型', 12);

INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (47, 12, 1, '盘盈');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (48, 12, 2, '盘亏');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (49, 12, 3, '报损');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (50, 12, 4, '领用');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name, Agio) VALUES (51, 13, 1, '九五折', 0.95);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name, Agio) VALUES (52, 13, 2, '九折', 0.9);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name, Agio) VALUES (53, 13, 3, '八折', 0.8);

INSERT INTO Mem_Grade (ID, OrderNo, Code, Name, Agio) VALUES (1, 1, '01', '普通会员', 1);
INSERT INTO Mem_Grade (ID, OrderNo, Code, Name, Agio) VALUES (2, 2, '02', '银卡会员', 0.9);
INSERT INTO Mem_Grade (ID, OrderNo, Code, Name, Agio) VALUES (3, 3, '03', '金卡会员', 0.8);

INSERT INTO Mem_YHType (ID, OrderNo, Code, Name, Agio) VALUES (1, 1, '01', '不打折', 1);
INSERT INTO Mem_YHType (ID, OrderNo, Code, Name, Agio) VALUES (2, 2, '02', '会员折扣', 0.9);
-- The discount types of a stored-value card (储值卡, card type 3).
INSERT INTO Mem_YHType (ID, OrderNo, Code, Name, Agio, YHType) VALUES (3, 3, '03', '储值不打折', 1, 3);
INSERT INTO Mem_YHType (ID, OrderNo, Code, Name, Agio, YHType) VALUES (4, 4, '04', '储值会员折扣', 0.9, 3);
