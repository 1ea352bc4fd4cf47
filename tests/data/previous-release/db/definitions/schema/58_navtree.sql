-- The navigation tree of a front-desk bill window: the group table of the tree and the
-- table of the items under its groups (goods, or the places of the module).
ALTER TABLE OrderList ADD TableGroup TEXT(50);
ALTER TABLE OrderList ADD TableGroupEx TEXT(50);
