// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/DigitalSourceType.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

QString rawValue(DigitalSourceType type)
{
    switch (type) {
    case DigitalSourceType::digitalCapture: return u"digitalCapture"_s;
    case DigitalSourceType::negativeFilm: return u"negativeFilm"_s;
    case DigitalSourceType::positiveFilm: return u"positiveFilm"_s;
    case DigitalSourceType::print: return u"print"_s;
    case DigitalSourceType::minorHumanEdits: return u"minorHumanEdits"_s;
    case DigitalSourceType::compositeCapture: return u"compositeCapture"_s;
    case DigitalSourceType::algorithmicallyEnhanced: return u"algorithmicallyEnhanced"_s;
    case DigitalSourceType::compositeWithTrainedAlgorithmicMedia: return u"compositeWithTrainedAlgorithmicMedia"_s;
    case DigitalSourceType::trainedAlgorithmicMedia: return u"trainedAlgorithmicMedia"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString libelle(DigitalSourceType type)
{
    switch (type) {
    case DigitalSourceType::digitalCapture: return traduire(u"Prise de vue numérique"_s);
    case DigitalSourceType::negativeFilm: return traduire(u"Film négatif numérisé"_s);
    case DigitalSourceType::positiveFilm: return traduire(u"Diapositive numérisée"_s);
    case DigitalSourceType::print: return traduire(u"Tirage numérisé"_s);
    case DigitalSourceType::minorHumanEdits: return traduire(u"Retouche légère"_s);
    case DigitalSourceType::compositeCapture: return traduire(u"Composite de photos"_s);
    case DigitalSourceType::algorithmicallyEnhanced: return traduire(u"Améliorée par algorithme"_s);
    case DigitalSourceType::compositeWithTrainedAlgorithmicMedia:
        return traduire(u"Composite avec une IA générative"_s);
    case DigitalSourceType::trainedAlgorithmicMedia: return traduire(u"Générée par IA"_s);
    }
    Q_UNREACHABLE();
    return {};
}

QString uri(DigitalSourceType type)
{
    return u"http://cv.iptc.org/newscodes/digitalsourcetype/"_s + rawValue(type);
}
