-- Record lists that may be corrected in place: Backspace or Delete on one of these cells opens
-- its editor and the typed value is written into the record at once. Only contact details,
-- birthdays and remarks: codes, names, groups and the figures that bills keep stay read-only.
UPDATE GridDisp SET EditType = 'tpEdit' WHERE GridType IN (1001, 2001) AND Key IN ('LinkMan', 'Tel', 'MobileTel', 'Fax', 'Email', 'Address', 'Remark');
UPDATE GridDisp SET EditType = 'tpEdit' WHERE GridType = 3001 AND Key IN ('MobileTel', 'Tel', 'IDCard', 'Address', 'Remark');
UPDATE GridDisp SET EditType = 'tpDate' WHERE GridType = 3001 AND Key = 'Birthday';
UPDATE GridDisp SET EditType = 'tpEdit' WHERE GridType = 7001 AND Key IN ('MobileTel', 'Tel', 'Address', 'Remark');
UPDATE GridDisp SET EditType = 'tpDate' WHERE GridType = 7001 AND Key = 'BirthDay';
