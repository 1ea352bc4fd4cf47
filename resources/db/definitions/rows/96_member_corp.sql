-- The member form's employer and e-mail address, below the remark: the member list's
-- 公司相同 and 邮件相同 compare them.
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300117, 3001, 'CorpName', '工作单位', 0, 11, 2, 1, 1, 0, 0, 0, 0, 0, 17);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (300118, 3001, 'Email', '电子邮件', 0, 11, 4, 1, 1, 0, 0, 0, 0, 0, 18);
