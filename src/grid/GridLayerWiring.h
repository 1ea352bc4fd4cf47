#pragma once
// Offers the grid layer's shared functions to the lower layers' windows (the operation log
// viewer of the rights layer), which cannot include this layer.

void RegisterGridLayerServices();
