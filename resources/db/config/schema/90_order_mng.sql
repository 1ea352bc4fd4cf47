-- A typed list whose rows have detail rows names the detail table's column that matches the
-- list's ParentKey column.
ALTER TABLE TypeList ADD ChildKey TEXT(50);
