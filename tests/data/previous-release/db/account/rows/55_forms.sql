-- The member card types that the member form's card-type list offers in a new account set
-- (1 plain card, 2 discount card, 3 stored-value card).

INSERT INTO Mem_CardType (ID, OrderNo, Code, Name) VALUES (1, 1, '01', '普通卡');
INSERT INTO Mem_CardType (ID, OrderNo, Code, Name) VALUES (2, 2, '02', '折扣卡');
INSERT INTO Mem_CardType (ID, OrderNo, Code, Name) VALUES (3, 3, '03', '储值卡');
