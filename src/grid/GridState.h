#pragma once
// The reset of everything the grid layer keeps between calls: the page cache gGridDispCol,
// the size groups and colour maps, the grid pictures, the drag source, and the services that
// windows install here (line service, pop-up lists, batch edit, group input).

// Back to a fresh process (tests).
void ResetGridState();
