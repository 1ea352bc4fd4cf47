-- Opening a bill and reserving pick places from their groups; adding consumption and
-- take-away pick goods from the goods groups. Rooms and hand tags each from their own
-- groups and places (the views the front desk looks places up in).
UPDATE OrderList SET TableGroup = 'Hotel_Group', TableGroupEx = 'v_Hotel' WHERE ID IN (2101, 2102);
UPDATE OrderList SET TableGroup = 'YL_SPGroup', TableGroupEx = 'v_YL_SP' WHERE ID IN (2601, 2602);
UPDATE OrderList SET TableGroup = 'Pub_CJGroup', TableGroupEx = 'Pub_CJB' WHERE ID IN (2103, 2209, 2603, 2609);
-- Settling, merging and splitting list the places in the left list.
UPDATE OrderList SET TableGroup = 'Hotel_Group', TableGroupEx = 'v_Hotel' WHERE ID IN (2105, 2106, 2107);
UPDATE OrderList SET TableGroup = 'YL_SPGroup', TableGroupEx = 'v_YL_SP' WHERE ID IN (2605, 2606, 2607);
