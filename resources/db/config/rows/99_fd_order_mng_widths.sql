-- The manager's lists show whole bill codes and whole times (seconds included) without the
-- user widening each column first.
UPDATE GridDisp SET Width = 2100 WHERE GridType IN (9340, 9330, 9331, 9360) AND Key IN ('BillCode', 'KDBillCode');
UPDATE GridDisp SET Width = 2500 WHERE GridType IN (9340, 9330, 9331, 9360, 9361) AND DataType = 7;
UPDATE GridDisp SET Width = 1200 WHERE GridType IN (9340, 9330, 9331, 9360) AND Key = 'Code';
UPDATE GridDisp SET Width = 1300 WHERE GridType = 9361 AND Key = 'CLCode';
