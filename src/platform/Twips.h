#pragma once
// Lengths in window layouts and stored placements are twips: 1440 to the inch, 15 to a pixel
// at 96 DPI. The one conversion, at the logical DPI of the screen or widget in question.

namespace Twips
{
inline double ToPixels(double twips, double dpi) { return twips * (dpi > 0 ? dpi : 96.0) / 1440.0; }
inline double FromPixels(double pixels, double dpi) { return pixels * 1440.0 / (dpi > 0 ? dpi : 96.0); }
}
