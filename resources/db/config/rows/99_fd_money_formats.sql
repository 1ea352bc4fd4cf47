-- The front desk's bill lists (on account, settled bills and their lines) show money with
-- two decimals, as the reports and the handover print it.
UPDATE GridDisp SET Format = '0.00' WHERE GridType IN (9330, 9331, 9360) AND Key IN ('TotalPrice', 'GZMoney', 'JZMoney');
UPDATE GridDisp SET Format = '0.00' WHERE GridType = 9361 AND Key IN ('Price', 'SumP');
