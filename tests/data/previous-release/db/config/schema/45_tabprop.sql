-- The property tabs of a module: which module a tab belongs to, its caption and whether it
-- shows. The property-tab settings dialog edits them; the document window reads them.
ALTER TABLE TabPropInfo ADD SoftID INT DEFAULT 0;
ALTER TABLE TabPropInfo ADD TabCaption TEXT(100);
ALTER TABLE TabPropInfo ADD TabVisible INT DEFAULT 1;
CREATE INDEX ix_TabPropInfo_SoftID ON TabPropInfo (SoftID, OrderNo);
