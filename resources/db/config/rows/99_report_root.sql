-- The product's report tree: the business reports, then the stock, goods and ledger groups.
UPDATE SoftParm SET RptStrIndex = '1,70,8100,8200' WHERE SoftID = 27;
