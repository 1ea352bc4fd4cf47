-- Goods groups keep their ancestor path (RelKey) and a hidden flag; goods keep their
-- group's name and the user's mark, as the other group tables and lists do.

ALTER TABLE Pub_CJGroup ADD RelKey TEXT(250);
ALTER TABLE Pub_CJGroup ADD IsHide INT DEFAULT 0;
ALTER TABLE Pub_CJB ADD GroupName TEXT(100);
ALTER TABLE Pub_CJB ADD MarkF INT DEFAULT 0;
