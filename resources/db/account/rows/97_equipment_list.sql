-- Scrapped equipment that was taken off the register (DelFlag 1) keeps its row for the
-- scrapping history, but the equipment lists and pickers, which read this view, no longer
-- show it.
DROP VIEW v_EquipMent;
CREATE VIEW v_EquipMent AS SELECT E.*, E.UseDepartment AS NewDepartMent FROM EquipMent AS E WHERE E.DelFlag IS NULL OR E.DelFlag = 0;
