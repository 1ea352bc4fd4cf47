-- Voiding a settled guest bill keeps every row it touches and marks them: VoidFlag 1 on the
-- guest bills, the payment and the lines voided, -1 on the rows that reverse them (written
-- at the moment of the void, so a shift already handed over keeps its figures and the
-- current one shows the reversal). VoidBillCode links a voided payment and its reversal.

ALTER TABLE Hotel_SFB ADD VoidFlag INT DEFAULT 0;
ALTER TABLE Hotel_SFB ADD VoidBillCode TEXT(50);
ALTER TABLE Hotel_BKKD ADD VoidFlag INT DEFAULT 0;
ALTER TABLE Hotel_XFMX ADD VoidFlag INT DEFAULT 0;
ALTER TABLE Hotel_YJGL ADD VoidFlag INT DEFAULT 0;
