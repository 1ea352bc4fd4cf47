-- The takings chart by payment mode counts what each mode took at the desk (deposits,
-- settlements and members' top-ups) as the rankings do, computed rather than read from the
-- settlements alone.
UPDATE AnlyList SET BuildType = 1 WHERE ID = 2160;
