// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/PorteeDeRecherche.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"

using namespace Qt::StringLiterals;

namespace {
// Builds the lowercase text that each search scope covers and tests photos against a query.
// searchText() picks the photo's fields for the scope, with the help of the small functions that
// drop empty texts, join lines and decode the shared language sheets. The single-photo test and
// the list filter both pass that text to contientTexte(), after lowercasing the query to match.
// The text is rebuilt for each photo at each search; nothing is cached here.
QStringList sansVides(QStringList textes)
{
    textes.removeIf([](const QString& texte) { return texte.isEmpty(); });
    return textes;
}

// The line break keeps neighbouring texts apart: "port" and "ail" do not join into "portail".
QString joindre(const QStringList& textes)
{
    return textes.join(u'\n').toLower();
}

// The German, Spanish and Chinese sheets that are not empty, in that order.
QList<FicheDeLangue> fichesPartagees(const Photo& photo)
{
    // The sheets are decoded again at each call, so callers fetch the list once per search text.
    const QMap<MetadataLanguage, FicheDeLangue> fiches = FicheDeLangue::decoderAutresLangues(photo.autresLangues());
    QList<FicheDeLangue> resultat;
    // Following languesSupplementaires rather than the map fixes the order of the sheets. A
    // language without an entry is passed over.
    for (const MetadataLanguage langue : languesSupplementaires) {
        const auto trouvee = fiches.constFind(langue);
        if (trouvee != fiches.cend())
            resultat.append(*trouvee);
    }
    return resultat;
}
} // namespace

QString rawValue(PorteeDeRecherche portee)
{
    switch (portee) {
    case PorteeDeRecherche::tout: return u"tout"_s;
    case PorteeDeRecherche::nom: return u"nom"_s;
    case PorteeDeRecherche::legende: return u"legende"_s;
    case PorteeDeRecherche::motsCles: return u"motsCles"_s;
    case PorteeDeRecherche::lieu: return u"lieu"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString libelle(PorteeDeRecherche portee)
{
    switch (portee) {
    case PorteeDeRecherche::tout: return traduire(u"Tout"_s);
    case PorteeDeRecherche::nom: return traduire(u"Nom de fichier"_s);
    case PorteeDeRecherche::legende: return traduire(u"Titre et légende"_s);
    case PorteeDeRecherche::motsCles: return traduire(u"Mots-clés et tags"_s);
    case PorteeDeRecherche::lieu: return traduire(u"Lieu"_s);
    }
    Q_UNREACHABLE();
    return {};
}

QString invite(PorteeDeRecherche portee)
{
    switch (portee) {
    case PorteeDeRecherche::tout: return traduire(u"Rechercher une photo"_s);
    case PorteeDeRecherche::nom: return traduire(u"Rechercher par nom de fichier"_s);
    case PorteeDeRecherche::legende: return traduire(u"Rechercher dans les titres et légendes"_s);
    case PorteeDeRecherche::motsCles: return traduire(u"Rechercher dans les mots-clés"_s);
    case PorteeDeRecherche::lieu: return traduire(u"Rechercher par lieu"_s);
    }
    Q_UNREACHABLE();
    return {};
}

QString searchText(const Photo& photo, PorteeDeRecherche portee)
{
    switch (portee) {
    case PorteeDeRecherche::tout: return photo.fullSearchText();
    case PorteeDeRecherche::nom: return photo.fileName().toLower();
    case PorteeDeRecherche::legende: {
        // Any of these fields may be empty, as may a sheet's title or caption; sansVides() removes
        // them together at the end so that no blank lines are left.
        QStringList textes{photo.titre(), photo.titreFR(), photo.captionEN(), photo.captionFR(), photo.descriptionEN(),
            photo.descriptionFR()};
        for (const FicheDeLangue& fiche : fichesPartagees(photo))
            textes << fiche.titre << fiche.legende;
        return joindre(sansVides(textes));
    }
    case PorteeDeRecherche::motsCles: {
        QStringList textes = photo.tagsEN() + photo.tagsFR();
        for (const FicheDeLangue& fiche : fichesPartagees(photo))
            textes += fiche.motsCles;
        // The user's tags come last, after the keywords of the sheets. Empty entries are not
        // filtered in this scope, unlike in legende and lieu.
        textes += photo.etiquettes();
        return joindre(textes);
    }
    case PorteeDeRecherche::lieu: return joindre(sansVides({photo.locationText(), photo.codePays()}));
    }
    Q_UNREACHABLE();
    return {};
}

bool correspondALaRecherche(const Photo& photo, PorteeDeRecherche portee, const QString& requete)
{
    if (requete.isEmpty())
        return true;
    // searchText() gives lowercase text, so the query must be lowercased too or "Paris" would miss
    // "paris". Its spaces stay significant.
    return contientTexte(searchText(photo, portee), requete.toLower());
}

QList<std::shared_ptr<Photo>> filtrerParRecherche(
    const QList<std::shared_ptr<Photo>>& photos, PorteeDeRecherche portee, const QString& requete)
{
    // Returning early avoids building a search text for each photo when nothing is filtered.
    if (requete.isEmpty())
        return photos;
    // The query is lowercased once for the whole list, which is why the loop calls contientTexte()
    // itself instead of correspondALaRecherche(). The two must keep the same matching rule.
    const QString cherche = requete.toLower();
    QList<std::shared_ptr<Photo>> gardees;
    for (const auto& photo : photos) {
        if (contientTexte(searchText(*photo, portee), cherche))
            gardees.append(photo);
    }
    return gardees;
}
