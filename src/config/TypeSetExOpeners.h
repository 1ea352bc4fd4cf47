#pragma once
// Opens the typed list editor for every caller: the front-desk board's place settings and
// toolbar, the main window's hand-tag settings and the navigator's typed lists. Called once
// by the start-up wiring.
void RegisterTypeSetExOpeners();
