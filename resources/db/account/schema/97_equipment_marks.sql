-- The maintenance level of a repair (一保 first level, 二保 second level, other texts for other
-- jobs) and, on each running record, the repair that did that maintenance on its day.
ALTER TABLE Equip_WX ADD BYType TEXT(20);
ALTER TABLE Equip_YX ADD BY1 TEXT(50);
ALTER TABLE Equip_YX ADD BY2 TEXT(50);
