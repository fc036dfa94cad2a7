// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/PagesLegales.h"

#include "Models/Formats/FormateurDeDate.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Aide/LogicielsLibres.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

// Supplies what a legal page shows: title, link labels, sections, version line and, for some
// languages, a note. Titles and labels go through traduire, while the section bodies exist in
// French and English only and are picked by comparing langueCourante() with French at each call.
// sections() takes the static sections first and, for the legal notices alone, adds the library
// list and the licence texts after them. The only thing kept between calls is the constant page
// list, so a language change shows at the next call.
const QList<PageLegale>& PagesLegales::toutes()
{
    static const QList<PageLegale> liste{PageLegale::mentions, PageLegale::cgv, PageLegale::confidentialite};
    return liste;
}

QString PagesLegales::rawValue(PageLegale page)
{
    switch (page) {
    case PageLegale::mentions: return u"mentions"_s;
    case PageLegale::cgv: return u"cgv"_s;
    case PageLegale::confidentialite: return u"confidentialite"_s;
    }
    // Reached only by a value outside the cases above; the caller then gets a null string.
    return {};
}

QString PagesLegales::titre(PageLegale page)
{
    switch (page) {
    case PageLegale::mentions: return traduire(u"Mentions légales"_s);
    case PageLegale::cgv: return traduire(u"Conditions générales de vente"_s);
    case PageLegale::confidentialite: return traduire(u"Politique de confidentialité"_s);
    }
    return {};
}

QString PagesLegales::libelleLong(PageLegale page)
{
    switch (page) {
    case PageLegale::mentions: return traduire(u"Mentions légales"_s);
    case PageLegale::cgv: return traduire(u"CGV"_s);
    case PageLegale::confidentialite: return traduire(u"Confidentialité"_s);
    }
    return {};
}

QString PagesLegales::libelleCourt(PageLegale page)
{
    // One page has a shorter label of its own; the others reuse their long one, already
    // translated.
    if (page == PageLegale::mentions)
        return traduire(u"Mentions"_s);
    return libelleLong(page);
}

QList<PagesLegales::Section> PagesLegales::sections(PageLegale page)
{
    // Read once, so that the static sections and the open-source notices come out in the same
    // language.
    const bool enFrancais = langueCourante() == LangueInterface::francais;
    QList<Section> liste = sectionsFixes(page, enFrancais);
    if (page == PageLegale::mentions)
        liste += logicielsLibres(enFrancais);
    return liste;
}

QList<PagesLegales::Section> PagesLegales::logicielsLibres(bool enFrancais)
{
    QStringList blocs;
    for (const LogicielLibre& logiciel : LogicielsLibres::enregistres())
        blocs.append(LogicielsLibres::ligneDeLogiciel(logiciel));
    // The licence texts are not translated, so the French introduction also says that they follow
    // in English.
    const QString introduction = enFrancais
        ? u"Pictavo s’appuie sur des bibliothèques libres, utilisées selon leurs licences. Leurs auteurs "
          u"n’approuvent pas Pictavo et n’en sont pas responsables. Les textes des licences suivent, dans "
          u"leur version originale anglaise, qui seule fait foi."_s
        : u"Pictavo relies on open-source libraries, used under their licences. Their authors do not endorse "
          u"Pictavo and are not responsible for it. The licence texts follow."_s;
    // The first section holds the introduction, a blank line, then a three-line block per record:
    // two records give six lines.
    QList<Section> liste{
        {enFrancais ? u"Logiciels libres"_s : u"Open-source software"_s, introduction + u"\n\n"_s + blocs.join(u'\n')}};
    for (const EntreeDeLicence& entree : LogicielsLibres::licences())
        liste.append({u"Licence — "_s + entree.libelle, entree.texte});
    return liste;
}

QDate PagesLegales::dateDesPagesFrancaises()
{
    return {2026, 10, 30};
}

QDate PagesLegales::dateDesPagesAnglaises()
{
    return {2026, 10, 30};
}

QString PagesLegales::dateDeVersion()
{
    // The same test as in sections(), so the date belongs to the text displayed: a German
    // interface gets the English pages and their date.
    const QDate date
        = langueCourante() == LangueInterface::francais ? dateDesPagesFrancaises() : dateDesPagesAnglaises();
    // Noon, so that no time zone moves the day.
    const QDateTime moment = date.isValid() ? QDateTime(date, QTime(12, 0)) : QDateTime::currentDateTime();
    return formateurDeDate(StyleDeDate::long_, StyleDeDate::aucun).texte(moment);
}

QString PagesLegales::ligneDeVersion()
{
    return formaterTraduit(u"Version du %@"_s, {dateDeVersion()});
}

std::optional<QString> PagesLegales::noteDesLangues()
{
    const LangueInterface langue = langueCourante();
    // These two languages have pages of their own, so there is nothing to explain.
    if (langue == LangueInterface::francais || langue == LangueInterface::anglais)
        return std::nullopt;
    return traduire(u"Ces pages n'existent qu'en français et en anglais ; la version française fait foi."_s);
}
