// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/LangueInterface.h"

#include "Models/Traductions/TablesDeTraduction.h"

#include <QLocale>
#include <QStringList>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {
// Keeps the interface language of the process in one atomic and turns French texts into that
// language. A French text is itself the lookup key: traduireEn finds its translation in the
// language's table, and remplirFormat then puts the arguments in with the matching locale.
// formaterTraduit and joindreParTirets pass one reading of the language to both steps. Tables and
// format locales are built on first use, so changing the language only stores a new value.
std::atomic<LangueInterface> courante{LangueInterface::francais};

// Each table is built on its first use; function-local statics make that build happen once even
// when several threads translate at the same time, and the tables are only read afterwards.
const TableDeTraduction& tableDeTraductionAnglaise()
{
    static const TableDeTraduction table(Traductions::lignesAnglaises());
    return table;
}

const TableDeTraduction& tableDeTraductionAllemande()
{
    static const TableDeTraduction table(Traductions::lignesAllemandes());
    return table;
}

const TableDeTraduction& tableDeTraductionEspagnole()
{
    static const TableDeTraduction table(Traductions::lignesEspagnoles());
    return table;
}

const TableDeTraduction& tableDeTraductionChinoise()
{
    static const TableDeTraduction table(Traductions::lignesChinoises());
    return table;
}

// French gives a null table because the keys are already French, and traduireEn then returns its
// input. The switch has no default, so a compiler that checks enum switches can point out a
// language added without a case.
const TableDeTraduction* tableDe(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return nullptr;
    case LangueInterface::anglais: return &tableDeTraductionAnglaise();
    case LangueInterface::allemand: return &tableDeTraductionAllemande();
    case LangueInterface::espagnol: return &tableDeTraductionEspagnole();
    case LangueInterface::chinois: return &tableDeTraductionChinoise();
    }
    return nullptr;
}

// The locale that fills %d: plain digits, no grouping. Each caller gets its own copy.
QLocale localeDesFormats(LangueInterface langue)
{
    static const QList<QLocale> locales = [] {
        QList<QLocale> liste;
        for (LangueInterface l : tousLesCas<LangueInterface>()) {
            QLocale locale(Langues::nomDeLocale(l));
            // Without this option 1234 would come out as "1,234" in en_GB, while %d promises plain
            // digits.
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            liste.append(locale);
        }
        return liste;
    }();
    // The list is filled in the order of tousLesCas and read by enum value, so both orders must
    // match: chinois, value 4, takes the fifth locale, zh_CN.
    return locales.at(static_cast<qsizetype>(langue));
}

QString texteDe(const ArgumentDeFormat& argument, const QLocale& locale)
{
    return argument.estTexte ? argument.texte : locale.toString(argument.nombre);
}
} // namespace

QString rawValue(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return u"francais"_s;
    case LangueInterface::anglais: return u"anglais"_s;
    case LangueInterface::allemand: return u"allemand"_s;
    case LangueInterface::espagnol: return u"espagnol"_s;
    case LangueInterface::chinois: return u"chinois"_s;
    }
    return u"francais"_s;
}

namespace Langues {
// Works on the lower-cased parts of the identifier, so "zh_Hant_TW" and "zh-hant-tw" both become
// zh, hant, tw. An empty identifier, or one made of separators alone, has no part and gives no
// language.
std::optional<LangueInterface> depuisIdentifiant(const QString& identifiant)
{
    QString normalise = identifiant;
    normalise.replace(u'_', u'-');
    const QStringList parties = normalise.toLower().split(u'-', Qt::SkipEmptyParts);
    if (parties.isEmpty())
        return std::nullopt;
    const QString& premiere = parties.first();
    if (premiere == "fr"_L1)
        return LangueInterface::francais;
    if (premiere == "en"_L1)
        return LangueInterface::anglais;
    if (premiere == "de"_L1)
        return LangueInterface::allemand;
    if (premiere == "es"_L1)
        return LangueInterface::espagnol;
    if (premiere != "zh"_L1)
        return std::nullopt;
    // The script is tested before the region and wins over it: "zh-Hans-TW" gives chinois although
    // "zh-TW" gives anglais.
    if (parties.contains("hans"_L1))
        return LangueInterface::chinois;
    if (parties.contains("hant"_L1))
        return LangueInterface::anglais;
    // The first two-character part after zh decides and ends the loop: "zh_SG" gives chinois,
    // "zh_HK" anglais. Parts of another length are passed over.
    for (qsizetype i = 1; i < parties.size(); ++i) {
        const QString& region = parties.at(i);
        if (region.size() != 2)
            continue;
        if (region == "cn"_L1 || region == "sg"_L1 || region == "my"_L1)
            return LangueInterface::chinois;
        return LangueInterface::anglais;
    }
    return LangueInterface::chinois;
}

QString nomPropre(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return u"Français"_s;
    case LangueInterface::anglais: return u"English"_s;
    case LangueInterface::allemand: return u"Deutsch"_s;
    case LangueInterface::espagnol: return u"Español"_s;
    case LangueInterface::chinois: return u"简体中文"_s;
    }
    return u"Français"_s;
}

QString nomDeLocale(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return u"fr_FR"_s;
    case LangueInterface::anglais: return u"en_GB"_s;
    case LangueInterface::allemand: return u"de_DE"_s;
    case LangueInterface::espagnol: return u"es_ES"_s;
    case LangueInterface::chinois: return u"zh_CN"_s;
    }
    return u"fr_FR"_s;
}
} // namespace Langues

namespace Traductions {
std::span<const PaireDeTraduction> lignesDe(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return {};
    case LangueInterface::anglais: return lignesAnglaises();
    case LangueInterface::allemand: return lignesAllemandes();
    case LangueInterface::espagnol: return lignesEspagnoles();
    case LangueInterface::chinois: return lignesChinoises();
    }
    return {};
}
} // namespace Traductions

LangueInterface langueCourante()
{
    // Relaxed order is enough because the language is the only value passed through this atomic;
    // no other data is published with it.
    return courante.load(std::memory_order_relaxed);
}

void definirLangueCourante(LangueInterface langue)
{
    courante.store(langue, std::memory_order_relaxed);
}

QString traduireEn(LangueInterface langue, const QString& francais)
{
    const TableDeTraduction* table = tableDe(langue);
    return table == nullptr ? francais : table->traduire(francais);
}

QString traduire(const QString& francais)
{
    return traduireEn(langueCourante(), francais);
}

QString remplirFormat(const QString& format, const QList<ArgumentDeFormat>& arguments, LangueInterface langue)
{
    // Returning here leaves even "%%" doubled, since nothing is scanned.
    if (arguments.isEmpty())
        return format;
    const QLocale locale = localeDesFormats(langue);
    QString resultat;
    resultat.reserve(format.size() + 16);
    qsizetype suivant = 0;
    const qsizetype taille = format.size();
    // One pass over the format alone: inserted text is never scanned again, so a "%d" inside an
    // argument stays as it is.
    for (qsizetype i = 0; i < taille; ++i) {
        const QChar c = format.at(i);
        if (c != u'%' || i + 1 == taille) {
            resultat += c;
            continue;
        }
        const QChar specificateur = format.at(i + 1);
        if (specificateur == u'%') {
            resultat += u'%';
            ++i;
        } else if (specificateur == u'd' || specificateur == u'@') {
            if (suivant < arguments.size()) {
                resultat += texteDe(arguments.at(suivant++), locale);
            } else {
                resultat += c;
                resultat += specificateur;
            }
            ++i;
        } else {
            // Only the percent sign is copied; the character after it is handled by the next turn
            // as ordinary text.
            resultat += c;
        }
    }
    return resultat;
}

QString formaterTraduit(const QString& formatFrancais, const QList<ArgumentDeFormat>& arguments)
{
    // One reading of the language, so that the text and its numbers agree.
    const LangueInterface langue = langueCourante();
    return remplirFormat(traduireEn(langue, formatFrancais), arguments, langue);
}

QString nombreGroupe(qint64 nombre)
{
    // Grouped by threes with the language's separator. Spanish leaves four digits ungrouped and
    // groups all the threes of a longer number ("1000", "10.000", "1.000.003"), where Qt 6.4 would
    // write "1000.003".
    const LangueInterface langue = langueCourante();
    const QLocale locale(Langues::nomDeLocale(langue));
    // The sign is taken off the text, not the number, because negating the lowest qint64 would
    // overflow. It comes back at the end as the locale's own negative sign.
    const QString chiffres = QString::number(nombre).remove(u'-');
    QString groupe = chiffres;
    if (!(langue == LangueInterface::espagnol && chiffres.size() <= 4)) {
        // Goes from right to left so that an insertion does not move the places still to come: in
        // Spanish "1000003" becomes "1000.003", then "1.000.003". Stopping above 0 keeps a
        // separator off the front of "100000".
        for (qsizetype place = chiffres.size() - 3; place > 0; place -= 3)
            groupe.insert(place, locale.groupSeparator());
    }
    return nombre < 0 ? locale.negativeSign() + groupe : groupe;
}

// Returns a reference to one of the two texts passed in, so the result must not outlive them.
const QString& selonLeNombre(qint64 nombre, const QString& singulier, const QString& pluriel)
{
    const bool plurielle = langueCourante() == LangueInterface::francais ? nombre > 1 : nombre != 1;
    return plurielle ? pluriel : singulier;
}

QString formaterSelonLeNombre(qint64 nombre, const QString& singulier, const QString& pluriel)
{
    return formaterTraduit(selonLeNombre(nombre, singulier, pluriel), {nombre});
}

QString entreParentheses(const QString& texte)
{
    if (langueCourante() == LangueInterface::chinois)
        return u"（"_s + texte + u"）"_s;
    return u" ("_s + texte + u")"_s;
}

QString phraseDeListe(const QStringList& textes)
{
    if (langueCourante() == LangueInterface::chinois)
        return textes.join(u"，"_s) + u"。"_s;
    return textes.join(u", "_s) + u"."_s;
}

QString joindreParTirets(const QStringList& textes)
{
    if (textes.isEmpty())
        return {};
    const LangueInterface langue = langueCourante();
    const QString format = traduireEn(langue, u"%@ — %@"_s);
    QString resultat = textes.first();
    // Joins from the left, each result becoming the first argument of the next filling: A, B, C
    // give "A — B", then "A — B — C" in French. A single text comes back unchanged.
    for (qsizetype i = 1; i < textes.size(); ++i)
        resultat = remplirFormat(format, {resultat, textes.at(i)}, langue);
    return resultat;
}

QSet<QString> toutesLesTraductions(const QString& francais)
{
    // A set, so a translation equal to the French text, or shared by two languages, appears once;
    // the result holds from one to five texts.
    QSet<QString> rendus{francais};
    for (LangueInterface langue : tousLesCas<LangueInterface>()) {
        if (langue != LangueInterface::francais)
            rendus.insert(traduireEn(langue, francais));
    }
    return rendus;
}
