-- The equipment issue document numbers its codes per day of its bill date.
UPDATE DBTblList SET DateField = 'BillDate' WHERE ID = 6027;
