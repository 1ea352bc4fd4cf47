-- 26301: the front desk's time-of-day rate types (YL_RateList), listed and edited by the
-- charging settings (typed list 263). A rate charges Price0 per hour before PointTimeA,
-- Price1 up to PointTimeB, Price2 up to PointTimeC and Price3 to midnight, in pieces of
-- JFPiece minutes (0: 12). The boundaries are "hh:mm:ss" texts.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (26301, 27, 1, 0, 0, 'YL_RateList', '计费方式');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630101, 26301, 1, 'Code', '编号', '编号', 900, 8, 1, '', 0, 2, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630102, 26301, 2, 'Name', '名称', '名称', 1600, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630103, 26301, 3, 'JFPiece', '计费单位(分钟)', '计费单位(分钟)', 1300, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630104, 26301, 4, 'Price0', '时段一每小时价', '时段一每小时价', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630105, 26301, 5, 'PointTimeA', '时段二开始', '时段二开始', 1100, 8, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630106, 26301, 6, 'Price1', '时段二每小时价', '时段二每小时价', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630107, 26301, 7, 'PointTimeB', '时段三开始', '时段三开始', 1100, 8, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630108, 26301, 8, 'Price2', '时段三每小时价', '时段三每小时价', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630109, 26301, 9, 'PointTimeC', '时段四开始', '时段四开始', 1100, 8, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630110, 26301, 10, 'Price3', '时段四每小时价', '时段四每小时价', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630111, 26301, 11, 'OrderNo', '序号', '序号', 700, 3, 7, '', 0, 1, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2630112, 26301, 12, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');

INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableView, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) VALUES (26301, 0, 26301, 'YL_RateList', '计费方式', 26301, '', 1400, 2000, 360, 400, 60);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630101, 26301, 'Code', '编号', 0, 1, 2, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630102, 26301, 'Name', '名称', 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 2);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630103, 26301, 'JFPiece', '计费单位(分钟)', 0, 2, 2, 1, 1, 0, 1, 0, 0, 0, 3);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630104, 26301, 'OrderNo', '序号', 0, 2, 4, 1, 1, 0, 1, 0, 0, 0, 4);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630105, 26301, 'Price0', '时段一每小时价', 0, 3, 2, 1, 1, 0, 1, 0, 0, 0, 5);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630106, 26301, 'PointTimeA', '时段二开始', 0, 3, 4, 1, 1, 0, 0, 0, 0, 0, 6);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630107, 26301, 'Price1', '时段二每小时价', 0, 4, 2, 1, 1, 0, 1, 0, 0, 0, 7);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630108, 26301, 'PointTimeB', '时段三开始', 0, 4, 4, 1, 1, 0, 0, 0, 0, 0, 8);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630109, 26301, 'Price2', '时段三每小时价', 0, 5, 2, 1, 1, 0, 1, 0, 0, 0, 9);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630110, 26301, 'PointTimeC', '时段四开始', 0, 5, 4, 1, 1, 0, 0, 0, 0, 0, 10);
INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, DataFormat, IsLocked, NotNull, OrderNo) VALUES (2630111, 26301, 'Price3', '时段四每小时价', 0, 6, 2, 1, 1, 0, 1, 0, 0, 0, 11);

-- 28001: the default report templates of an analysis (AnlyDftRptFile, typed list 28): the
-- template files the report window offers for it, in their order.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (28001, 0, 1, 0, 0, 'AnlyDftRptFile', '缺省报表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2800101, 28001, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2800102, 28001, 2, 'ObjID', '报表', '报表', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2800103, 28001, 3, 'OrderNo', '序号', '序号', 600, 3, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2800104, 28001, 4, 'FileName', '报表文件', '报表文件', 3000, 8, 1, '', 0, 0, 0, 'tpEdit');
