-- What a new business finds at its front desk besides its first rooms: the colours of every
-- place state the board can paint, the front desk's warehouse, rooms charged by the hour and
-- by a rate type, hand tags and entertainment rooms, and a second rate type. (Its service
-- and room goods come with the goods template a new set imports.) Ids start at 6401 so that
-- they stay clear of the rows other sets and the tests add with small ids.

-- Colours of the states beyond 0..6. State -1 (unknown) comes first in the settings grid.
-- 7, 8 and 10 keep the program's own pairs; 9 is also the object background, the system
-- window colour stored signed (0x80000005); the spare states 11..20 get light tiles of
-- their own so that a business that uses them can tell them apart.
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (-1, 27, 0, '未知', '状态未知', 0, 16777215);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (7, 27, 8, '状态7', '备用状态7', 0, 33023);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (8, 27, 9, '状态8', '备用状态8', 16777215, 8388736);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (9, 27, 10, '状态9', '备用状态9', 0, -2147483643);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (10, 27, 11, '状态10', '备用状态10', 16777215, 32768);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (11, 27, 12, '状态11', '备用状态11', 0, 14745599);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (12, 27, 13, '状态12', '备用状态12', 0, 15138790);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (13, 27, 14, '状态13', '备用状态13', 0, 16769505);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (14, 27, 15, '状态14', '备用状态14', 0, 14811135);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (15, 27, 16, '状态15', '备用状态15', 0, 15007695);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (16, 27, 17, '状态16', '备用状态16', 0, 16052426);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (17, 27, 18, '状态17', '备用状态17', 0, 13434879);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (18, 27, 19, '状态18', '备用状态18', 0, 16770229);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (19, 27, 20, '状态19', '备用状态19', 0, 14083324);
INSERT INTO Sys_Color (ID, ObjID, OrderNo, Name1, Name, ForeColor, BackColor) VALUES (20, 27, 21, '状态20', '备用状态20', 0, 15132410);

-- The front desk's warehouse: consumption lines are booked to it (setting "DftCK").
INSERT INTO JXC_CK (ID, ParentID, OrderNo, Code, Name) VALUES (6401, 0, 64, '64', '前台仓');

-- Rooms charged by the hour and one charged by the time-of-day rate type 1.
INSERT INTO Hotel_Group (ID, ParentID, OrderNo, Code, Name) VALUES (6401, 0, 4, '04', '计时包间');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6401, 6401, 6401, 1, '401', '401', '计时包间', 0, 0, 0, 60, 0, 60, 60, 1, 0, 1, 1, 0, 4, 0, '四楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6402, 6401, 6401, 2, '402', '402', '计时包间', 0, 0, 0, 60, 0, 60, 60, 1, 0, 1, 1, 0, 4, 0, '四楼');
INSERT INTO Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6403, 6401, 6401, 3, '403', '403', '计时包间', 0, 0, 0, 40, 0, 40, 40, 1, 1, 1, 1, 0, 4, 0, '四楼');

-- Hand tags, the board's first page: one per guest, in the men's and the women's hall.
INSERT INTO YL_SPGroup (ID, ParentID, OrderNo, Code, Name) VALUES (6401, 0, 1, '01', '男宾手牌');
INSERT INTO YL_SPGroup (ID, ParentID, OrderNo, Code, Name) VALUES (6402, 0, 2, '02', '女宾手牌');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6401, 6401, 6401, 1, 'A01', 'A01', '男宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '男宾部');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6402, 6401, 6401, 2, 'A02', 'A02', '男宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '男宾部');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6403, 6401, 6401, 3, 'A03', 'A03', '男宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '男宾部');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6404, 6401, 6401, 4, 'A04', 'A04', '男宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '男宾部');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6405, 6402, 6402, 1, 'B01', 'B01', '女宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '女宾部');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6406, 6402, 6402, 2, 'B02', 'B02', '女宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '女宾部');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6407, 6402, 6402, 3, 'B03', 'B03', '女宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '女宾部');
INSERT INTO YL_SP (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6408, 6402, 6402, 4, 'B04', 'B04', '女宾手牌', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, '女宾部');

-- Entertainment rooms that a room line of the bill window picks: two charged by rate type
-- 1, one by the hour.
INSERT INTO YL_HotelGroup (ID, ParentID, OrderNo, Code, Name) VALUES (6401, 0, 1, '01', '欢唱包房');
INSERT INTO YL_Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6401, 6401, 6401, 1, 'K01', 'K01', '欢唱包房', 0, 0, 0, 80, 0, 80, 80, 1, 1, 1, 1, 100, 8, 0, '二楼');
INSERT INTO YL_Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6402, 6401, 6401, 2, 'K02', 'K02', '欢唱包房', 0, 0, 0, 80, 0, 80, 80, 1, 1, 1, 1, 100, 8, 0, '二楼');
INSERT INTO YL_Hotel (ID, GroupID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, OriginPrice, Price, Agio, RateType, HourJF, CanHourJF, MinConsume, MaxMans, AmountBed, Address) VALUES (6403, 6401, 6401, 3, 'K03', 'K03', '欢唱包房', 0, 0, 0, 60, 0, 60, 60, 1, 0, 1, 1, 0, 6, 0, '二楼');

-- A second rate type: the night tiers, charged in quarters of an hour.
INSERT INTO YL_RateList (ID, Code, Name, JFUnit, JFPiece, Price0, Price1, Price2, Price3, PointTimeA, PointTimeB, PointTimeC, OrderNo) VALUES (6401, '02', '夜场计费', 0, 15, 30, 40, 60, 80, '10:00:00', '18:00:00', '23:00:00', 2);
