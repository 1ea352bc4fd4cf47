-- The printer a goods group's kitchen or bar tickets go to (empty: the group prints none).
ALTER TABLE Pub_CJGroup ADD DftPrint TEXT(100);
