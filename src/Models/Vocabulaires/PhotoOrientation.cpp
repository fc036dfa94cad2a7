// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/PhotoOrientation.h"

#include "Models/Langues/LangueInterface.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Names the image shapes for storage and display, and derives a shape from pixel dimensions by
// comparing the longer side with the shorter one.
QString rawValue(PhotoOrientation orientation)
{
    switch (orientation) {
    case PhotoOrientation::paysage: return u"paysage"_s;
    case PhotoOrientation::portrait: return u"portrait"_s;
    case PhotoOrientation::panoramique: return u"panoramique"_s;
    case PhotoOrientation::carre: return u"carre"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString libelle(PhotoOrientation orientation)
{
    switch (orientation) {
    case PhotoOrientation::paysage: return traduire(u"Paysage"_s);
    case PhotoOrientation::portrait: return traduire(u"Portrait"_s);
    case PhotoOrientation::panoramique: return traduire(u"Panoramique"_s);
    case PhotoOrientation::carre: return traduire(u"Carré"_s);
    }
    Q_UNREACHABLE();
    return {};
}

PhotoOrientation orientationDepuisPixels(qint64 pixelWidth, qint64 pixelHeight)
{
    // This test also keeps the division below from having a zero divisor.
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return PhotoOrientation::paysage;
    // Longer over shorter is at least 1 whichever way the image stands, so 1000 × 2000 gives 2.0
    // and is panoramique although upright. The conversion to double keeps the fraction.
    const double ratio = double(std::max(pixelWidth, pixelHeight)) / double(std::min(pixelWidth, pixelHeight));
    if (ratio >= 2.0)
        return PhotoOrientation::panoramique;
    if (ratio <= 1.05)
        return PhotoOrientation::carre;
    // Equal sides have already left as carre, so the strict comparison decides fully: 3000 × 4000
    // is portrait.
    return pixelWidth < pixelHeight ? PhotoOrientation::portrait : PhotoOrientation::paysage;
}
