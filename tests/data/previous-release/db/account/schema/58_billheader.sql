-- Header choices of the bill window: a change type moves goods in or out; a discount type
-- and a member grade carry their per-goods-group discounts ("group:discount;" entries).
ALTER TABLE Pub_TypeDetail ADD InOutType INT DEFAULT 0;
ALTER TABLE Pub_TypeDetail ADD Remark TEXT(250);
ALTER TABLE Mem_Grade ADD Remark TEXT(250);
