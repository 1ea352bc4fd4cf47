-- Opening a bill and reserving pick places from their groups; adding consumption and
-- take-away pick goods from the goods groups.
UPDATE OrderList SET TableGroup = 'Hotel_Group', TableGroupEx = 'Hotel' WHERE ID IN (2101, 2102, 2601, 2602);
UPDATE OrderList SET TableGroup = 'Pub_CJGroup', TableGroupEx = 'Pub_CJB' WHERE ID IN (2103, 2209, 2603, 2609);
-- Settling, merging and splitting list the places in the left list.
UPDATE OrderList SET TableGroup = 'Hotel_Group', TableGroupEx = 'Hotel' WHERE ID IN (2105, 2106, 2107, 2605, 2606, 2607);
