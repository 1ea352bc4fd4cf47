-- A module row names the column of its table that holds a record's group (ParentKey) and
-- the module's name in the designer's list (Name). A list window configured from a
-- typed-list row takes the group column from the row in the same way.
ALTER TABLE SoftParm ADD ParentKey TEXT(50);
ALTER TABLE SoftParm ADD Name TEXT(100);
ALTER TABLE TypeList ADD ParentKey TEXT(50);
