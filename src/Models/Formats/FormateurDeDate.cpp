// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Formats/FormateurDeDate.h"

#include <QDateTime>
#include <QHash>

#include <unicode/datefmt.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {
icu::DateFormat::EStyle styleIcu(StyleDeDate style)
{
    switch (style) {
    case StyleDeDate::aucun: return icu::DateFormat::kNone;
    case StyleDeDate::court: return icu::DateFormat::kShort;
    case StyleDeDate::moyen: return icu::DateFormat::kMedium;
    case StyleDeDate::long_: return icu::DateFormat::kLong;
    case StyleDeDate::complet: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

QString cleDe(StyleDeDate date, StyleDeDate heure, LangueInterface langue)
{
    return rawValue(langue) + u'-' + QString::number(static_cast<int>(date)) + u'-'
        + QString::number(static_cast<int>(heure));
}
} // namespace

struct FormateurDeDate::Prive {
    // ICU formatters are not safe to share between threads: formatting goes through this lock.
    mutable std::mutex verrou;
    std::unique_ptr<icu::DateFormat> format;
};

FormateurDeDate::FormateurDeDate(StyleDeDate date, StyleDeDate heure, LangueInterface langue)
    : d(std::make_unique<Prive>()), langue_(langue), cle_(cleDe(date, heure, langue))
{
    if (date == StyleDeDate::aucun && heure == StyleDeDate::aucun)
        return;
    const icu::Locale locale(Langues::nomDeLocale(langue).toLatin1().constData());
    d->format.reset(icu::DateFormat::createDateTimeInstance(styleIcu(date), styleIcu(heure), locale));
}

FormateurDeDate::~FormateurDeDate() = default;

QString FormateurDeDate::texte(const QDateTime& moment) const
{
    if (!d->format || !moment.isValid())
        return {};
    icu::UnicodeString resultat;
    {
        const std::lock_guard verrou(d->verrou);
        d->format->format(static_cast<UDate>(moment.toMSecsSinceEpoch()), resultat);
    }
    return QString(reinterpret_cast<const QChar*>(resultat.getBuffer()), resultat.length());
}

const FormateurDeDate& formateurDeDate(StyleDeDate date, StyleDeDate heure)
{
    // Only grows: at most one formatter per language and pair of styles, and a language change
    // needs no invalidation since the language is part of the key. The lock keeps a call from a
    // worker thread sound; the main thread is the usual caller.
    static std::mutex verrou;
    static QHash<QString, std::shared_ptr<const FormateurDeDate>> cache;

    const LangueInterface langue = langueCourante();
    const QString cle = cleDe(date, heure, langue);
    const std::lock_guard garde(verrou);
    auto trouve = cache.constFind(cle);
    if (trouve == cache.cend())
        trouve = cache.insert(cle, std::make_shared<const FormateurDeDate>(date, heure, langue));
    return **trouve;
}
