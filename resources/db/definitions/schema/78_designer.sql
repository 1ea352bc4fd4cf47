-- What the form designer keeps beside the definitions: the module a document type belongs
-- to, the size of the layout it edits (rows, and label/field columns counted separately),
-- and per header field the text of its layout cell, the owning definition again (GridType,
-- OrderType) and two flags the designer edits but forms do not read.
ALTER TABLE DBTblList ADD SoftID INT DEFAULT 0;
ALTER TABLE DBTblList ADD Rows INT DEFAULT 0;
ALTER TABLE DBTblList ADD Cols INT DEFAULT 0;
ALTER TABLE OrderList ADD Rows INT DEFAULT 0;
ALTER TABLE OrderList ADD Cols INT DEFAULT 0;
ALTER TABLE DBTblField ADD Field TEXT(100);
ALTER TABLE DBTblField ADD GridType INT DEFAULT 0;
ALTER TABLE DBTblField ADD IsMultiLine INT DEFAULT 0;
ALTER TABLE DBTblField ADD CmbStyle INT DEFAULT 0;
ALTER TABLE OrderField ADD Field TEXT(100);
ALTER TABLE OrderField ADD GridType INT DEFAULT 0;
ALTER TABLE OrderField ADD OrderType INT DEFAULT 0;
ALTER TABLE OrderField ADD IsMultiLine INT DEFAULT 0;
ALTER TABLE OrderField ADD CmbStyle INT DEFAULT 0;
