#pragma once
// Opens the category dictionary editor for every caller: the navigator's and main window's
// dictionary commands, the dictionary buttons and "编辑..." entries of record fields, and the
// voucher cells of bill lines. Called once by the start-up wiring.
void RegisterTypeSetOpeners();
