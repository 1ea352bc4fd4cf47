-- The columns the category dictionary editor keeps beside an item's code and name: pinyin
-- initials, borrowing and stock direction kinds, a report template, text colour and the
-- system flag that protects an item from deletion.
ALTER TABLE Pub_TypeDetail ADD SName TEXT(50);
ALTER TABLE Pub_TypeDetail ADD ChangeType INT DEFAULT 0;
ALTER TABLE Pub_TypeDetail ADD FileName TEXT(100);
ALTER TABLE Pub_TypeDetail ADD ForeColor INT;
ALTER TABLE Pub_TypeDetail ADD IsSys INT DEFAULT 0;
ALTER TABLE Pub_TypeList ADD NotDropDown INT DEFAULT 0;
