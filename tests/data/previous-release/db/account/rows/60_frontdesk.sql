-- The places, groups, rate type and technicians a new business starts from.

INSERT INTO Hotel_Group (ID, ParentID, OrderNo, Code, Name) VALUES (1, 0, 1, '01', '标准间');
INSERT INTO Hotel_Group (ID, ParentID, OrderNo, Code, Name) VALUES (2, 0, 2, '02', '豪华包间');
INSERT INTO Hotel_Group (ID, ParentID, OrderNo, Code, Name) VALUES (3, 0, 3, '03', '足疗间');

INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (1, 1, 1, 1, '101', '101', '标准间', 0, 168, 98, 30, 200, 168, 168, 1, 1, 0, 2, 2, '一楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (2, 1, 1, 2, '102', '102', '标准间', 0, 168, 98, 30, 200, 168, 168, 1, 1, 0, 2, 2, '一楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (3, 1, 1, 3, '103', '103', '标准间', 3, 168, 98, 30, 200, 168, 168, 1, 1, 0, 2, 2, '一楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (4, 1, 1, 4, '104', '104', '标准间', 4, 168, 98, 30, 200, 168, 168, 1, 1, 0, 2, 2, '一楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (5, 2, 2, 1, '201', '201', '豪华包间', 0, 388, 228, 80, 500, 388, 388, 1, 1, 300, 6, 0, '二楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6, 2, 2, 2, '202', '202', '豪华包间', 0, 388, 228, 80, 500, 388, 388, 1, 1, 300, 6, 0, '二楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (7, 3, 3, 1, '301', '301', '足疗间', 0, 0, 0, 20, 0, 20, 20, 1, 1, 0, 2, 2, '三楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (8, 3, 3, 2, '302', '302', '足疗间', 0, 0, 0, 20, 0, 20, 20, 1, 1, 0, 2, 2, '三楼');

INSERT INTO YL_RateList (ID, Code, Name, JFUnit, JFPiece, Price0, Price1, Price2, Price3, PointTimeA, PointTimeB, PointTimeC, OrderNo) VALUES (1, '01', '分时段计费', 0, 12, 10, 20, 30, 40, '08:00:00', '12:00:00', '18:00:00', 1);

INSERT INTO YL_JS (ID, Code, Name, Sex, JSState, OrderNo) VALUES (1, '01', '1号技师', '女', '闲', 1);
INSERT INTO YL_JS (ID, Code, Name, Sex, JSState, OrderNo) VALUES (2, '02', '2号技师', '女', '闲', 2);
INSERT INTO YL_JS (ID, Code, Name, Sex, JSState, OrderNo) VALUES (3, '03', '3号技师', '男', '闲', 3);
