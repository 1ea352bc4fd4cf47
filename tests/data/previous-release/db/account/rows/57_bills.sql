-- Each receipt, payment and refund type carries its own number and text for the print.
UPDATE Pub_SFType SET SKType = ID, FKType = ID, TKType = ID, SKTypeEx = Name, FKTypeEx = Name, TKTypeEx = Name;
