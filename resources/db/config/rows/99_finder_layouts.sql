-- The front desk's bill types list in the bill finder by the front-desk layout. Their bill
-- windows lay lines out by ChildGridType, which every one of them names. The guest profile
-- (2108) names none, so the front desk would fall back on GridType: it keeps its own.
UPDATE OrderList SET GridType = 9970
  WHERE ID IN (2101, 2102, 2103, 2104, 2105, 2106, 2107, 2110, 2113, 2209,
               2601, 2602, 2603, 2604, 2605, 2606, 2607, 2608, 2609, 2610, 2613);
