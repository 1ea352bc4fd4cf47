-- The navigator's desktop pages: the icons of each page's main list (ListViewPos) and of its
-- related-function list (ListRelViewPos), one row per page and key, positions in twips.
ALTER TABLE ListViewPos ADD CurPage INT DEFAULT 0;
ALTER TABLE ListViewPos ADD No INT DEFAULT 0;
CREATE INDEX ix_ListViewPos_Page ON ListViewPos (CurPage, Key);

CREATE TABLE ListRelViewPos (
  ID COUNTER,
  CurPage INT DEFAULT 0,
  No INT DEFAULT 0,
  Key TEXT(50),
  Name TEXT(100),
  Left INT DEFAULT 0,
  Top INT DEFAULT 0
);
CREATE INDEX ix_ListRelViewPos_Page ON ListRelViewPos (CurPage, Key);
