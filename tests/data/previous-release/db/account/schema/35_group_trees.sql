-- Group maintenance and list marks: every group table keeps its ancestor path (RelKey:
-- the parent's path, "," and the group's own ID) and a hidden flag; the records beside
-- the groups keep their group's name and the user's mark; dictionary entries carry the
-- row colour of the lists that show them (a BGR number, 0 for none).

ALTER TABLE Pub_VenGroup ADD RelKey TEXT(250);
ALTER TABLE Pub_VenGroup ADD IsHide INT DEFAULT 0;
ALTER TABLE Pub_CusGroup ADD RelKey TEXT(250);
ALTER TABLE Pub_CusGroup ADD IsHide INT DEFAULT 0;
ALTER TABLE RS_EmpGroup ADD RelKey TEXT(250);
ALTER TABLE RS_EmpGroup ADD IsHide INT DEFAULT 0;
ALTER TABLE HT_Group ADD RelKey TEXT(250);
ALTER TABLE HT_Group ADD IsHide INT DEFAULT 0;
ALTER TABLE Hotel_Group ADD RelKey TEXT(250);
ALTER TABLE Hotel_Group ADD IsHide INT DEFAULT 0;

ALTER TABLE Pub_Vender ADD GroupName TEXT(100);
ALTER TABLE Pub_Vender ADD MarkF INT DEFAULT 0;
ALTER TABLE Pub_Customer ADD GroupName TEXT(100);
ALTER TABLE Pub_Customer ADD MarkF INT DEFAULT 0;
ALTER TABLE RS_Employee ADD GroupName TEXT(100);
ALTER TABLE RS_Employee ADD MarkF INT DEFAULT 0;
ALTER TABLE HTB ADD GroupName TEXT(100);
ALTER TABLE HTB ADD MarkF INT DEFAULT 0;
ALTER TABLE Hotel ADD GroupName TEXT(100);
ALTER TABLE Hotel ADD MarkF INT DEFAULT 0;

ALTER TABLE Pub_TypeDetail ADD BackColor INT DEFAULT 0;
