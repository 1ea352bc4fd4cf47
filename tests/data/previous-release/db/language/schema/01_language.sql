-- The language file: texts of the user interface by language. Nothing reads it yet.
CREATE TABLE LanText (
  ID INT PRIMARY KEY,
  LanType INT DEFAULT 0,
  Code TEXT(100),
  Cont MEMO
);
