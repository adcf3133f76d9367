#pragma once

#include <QRect>
#include <QSize>

// Window geometry in the settings file and the design positions of the
// windows' controls are in twips, 15 to a logical pixel (a 96 dpi screen).
// Every conversion between the two goes through here. Whole twips become
// whole pixels by dropping the remainder, as the designs were laid out.
namespace Twips {

inline constexpr int PerPixel = 15;

constexpr int ToPixels(int twips)
{
    return twips / PerPixel;
}

constexpr double ToPixels(double twips)
{
    return twips / PerPixel;
}

constexpr QRect ToPixels(const QRect &twips)
{
    return {ToPixels(twips.x()), ToPixels(twips.y()), ToPixels(twips.width()), ToPixels(twips.height())};
}

constexpr QSize ToPixels(const QSize &twips)
{
    return {ToPixels(twips.width()), ToPixels(twips.height())};
}

constexpr int FromPixels(int pixels)
{
    return pixels * PerPixel;
}

constexpr double FromPixels(double pixels)
{
    return pixels * PerPixel;
}

constexpr QSize FromPixels(const QSize &pixels)
{
    return {FromPixels(pixels.width()), FromPixels(pixels.height())};
}

} // namespace Twips
