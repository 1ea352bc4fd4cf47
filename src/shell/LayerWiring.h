#pragma once
// Fills the slots through which lower layers and the shell reach the procedures of the
// layers built after them (system data of the account set, colour rules, new-set
// initialisation, data-permission filters). Called once at start-up, before anything opens.
void RegisterLayerServices();
