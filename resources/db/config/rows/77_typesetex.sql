-- The typed lists of the front desk's places: rooms (客房设置), entertainment rooms (包房设置)
-- and hand tags (手牌设置), each with its groups, edited in the typed list editor. All place
-- tables share one item layout (26411) and one group layout (26412); the room list 264
-- (房间设置) takes the same group layout.

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (26411, 27, 1, 0, 0, 'Hotel', '场所设置');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641101, 26411, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641102, 26411, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641103, 26411, 3, 'Name', '场所名称', '场所名称', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641104, 26411, 4, 'State', '状态', '状态', 900, 3, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641105, 26411, 5, 'Price', '价格', '价格', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641106, 26411, 6, 'PriceDay', '全天价', '全天价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641107, 26411, 7, 'PriceHalf', '半天价', '半天价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641108, 26411, 8, 'PriceHour', '钟点价', '钟点价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641109, 26411, 9, 'PriceYJ', '押金', '押金', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641110, 26411, 10, 'MinConsume', '最低消费', '最低消费', 1000, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641111, 26411, 11, 'MaxMans', '人数', '人数', 700, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641112, 26411, 12, 'RateType', '计费方式', '计费方式', 900, 3, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641113, 26411, 13, 'HourJF', '按钟点计费', '按钟点计费', 900, 11, 4, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641114, 26411, 14, 'RoomTel', '电话', '电话', 1000, 8, 1, '', 0, 0, 0, 'tpEdit');

INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (26412, 27, 1, 0, 0, 'Hotel_Group', '场所分组');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641201, 26412, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641202, 26412, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2641203, 26412, 3, 'Name', '名称', '名称', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');

INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (31, 0, 31, 'Hotel', '客房设置', '客房设置', 'Hotel', 'Hotel_Group', 'v_Hotel', 26411, 26412, 0, 'ObjID', 'ObjID', 1176);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (41, 0, 41, 'YL_Hotel', '包房设置', '包房设置', 'YL_Hotel', 'YL_HotelGroup', 'V_YL_Hotel', 26411, 26412, 0, 'ObjID', 'ObjID', 1176);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (261, 0, 261, 'YL_SP', '手牌设置', '手牌设置', 'YL_SP', 'YL_SPGroup', 'v_YL_SP', 26411, 26412, 0, 'ObjID', 'ObjID', 1199);
UPDATE TypeList SET GridTypeG = 26412 WHERE ID = 264;

-- The member grades (会员等级, list 27): one list without groups. A grade's discount (折扣) is
-- the factor its members pay (1 = none); its points (升级积分) promote a member to it once the
-- member's points pass them, and 0 gives the grade by hand only.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (27001, 27, 1, 0, 0, 'Mem_Grade', '会员等级');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2700101, 27001, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2700102, 27001, 2, 'Code', '编号', '编号', 900, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2700103, 27001, 3, 'Name', '等级名称', '等级名称', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2700104, 27001, 4, 'Agio', '折扣', '折扣', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2700105, 27001, 5, 'Data', '升级积分', '升级积分', 1000, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2700106, 27001, 6, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (27, 0, 27, 'Mem_Grade', '会员等级', '会员等级', 'Mem_Grade', '', '', 27001, 0, 0, '', '', 1355);
