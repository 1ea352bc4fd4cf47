#pragma once
// Plugs the settle controls into the bill window's front-desk mode (start-up calls it once).

void RegisterHotelSettle();
