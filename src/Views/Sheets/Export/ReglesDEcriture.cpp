// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/ReglesDEcriture.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ChampXMP.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace ReglesDEcriture {

// Derives the export sheet's field set, server choice, button state and texts from the values
// passed in, and keeps nothing between calls. Texts that hold a count get their singular or plural
// form from that count, while fixed texts go straight to traduire(). serveurRetenu() yields an
// optional server, whereas libelleDeLAction() takes an optional name and actionImpossible() a
// flag, so a caller must keep the three in agreement.
JeuDeChamps jeu(const AppSettings& settings)
{
    JeuDeChamps courant = settings.jeuCourant();
    const auto& tous = tousLesCas<ChampXMP>();
    courant.definirChamps(QList<ChampXMP>(tous.begin(), tous.end()));
    return courant;
}

int photosSansLaLangue(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue)
{
    int nombre = 0;
    for (const auto& photo : photos) {
        const FicheDeLangue fiche = photo->fiche(langue);
        // none_of is true for an empty list, so a photo with no keywords and one whose keywords
        // are only spaces are treated alike.
        const bool sansMotCle = std::none_of(
            fiche.motsCles.begin(), fiche.motsCles.end(), [](const QString& mot) { return !mot.trimmed().isEmpty(); });
        // One missing part is enough, and a photo that lacks both still counts once.
        if (fiche.legende.trimmed().isEmpty() || sansMotCle)
            ++nombre;
    }
    return nombre;
}

std::optional<ServeurDEnvoi> serveurRetenu(const QList<ServeurDEnvoi>& liste, const std::optional<QUuid>& choisi)
{
    // A chosen id that has left the list is no error: it falls through to the single-server rule.
    // With a list of one server that server is returned instead; with two, the result is empty and
    // the user has to choose.
    if (choisi) {
        for (const ServeurDEnvoi& serveur : liste) {
            if (serveur.id == *choisi)
                return serveur;
        }
    }
    if (liste.size() == 1)
        return liste.first();
    return std::nullopt;
}

QString libelleDeLAction(DestinationDEcriture destination, qint64 nombre, const std::optional<QString>& nomDuServeur)
{
    switch (destination) {
    case DestinationDEcriture::originaux:
        return formaterSelonLeNombre(nombre, u"Écrire dans %d photo"_s, u"Écrire dans %d photos"_s);
    case DestinationDEcriture::copies:
        return formaterSelonLeNombre(nombre, u"Copier et écrire %d photo"_s, u"Copier et écrire %d photos"_s);
    case DestinationDEcriture::serveur: break;
    }
    if (!nomDuServeur)
        return formaterSelonLeNombre(nombre, u"Envoyer %d photo"_s, u"Envoyer %d photos"_s);
    // Two values go into this text, so the singular or plural pattern is picked first and then
    // filled, the number before the name as in the pattern.
    return formaterTraduit(selonLeNombre(nombre, u"Envoyer %d photo vers « %@ »"_s, u"Envoyer %d photos vers « %@ »"_s),
        {nombre, *nomDuServeur});
}

bool actionImpossible(DestinationDEcriture destination, const QString& dossier, bool serveurRetenu)
{
    switch (destination) {
    case DestinationDEcriture::originaux: return false;
    case DestinationDEcriture::copies: return dossier.isEmpty();
    case DestinationDEcriture::serveur: return !serveurRetenu;
    }
    // Reached only by a value outside the three cases, for which the action stays blocked.
    return true;
}

QString titre(bool modeDEnvoi, bool envoiEnCours)
{
    // Outside the send mode, envoiEnCours has no effect.
    if (!modeDEnvoi)
        return traduire(u"Exporter les métadonnées"_s);
    return traduire(envoiEnCours ? u"Envoi en cours"_s : u"Envoi terminé"_s);
}

QString sousTitre(qint64 nombre)
{
    return formaterSelonLeNombre(nombre, u"%d photo dans la sélection."_s, u"%d photos dans la sélection."_s);
}

QString avertissementDeLangue(qint64 sansLaLangue)
{
    return formaterSelonLeNombre(sansLaLangue,
        u"%d photo n'a pas de légende ou de mots-clés dans cette langue : une autre langue sera écrite à la place, ou rien. Traduisez-la d'abord pour l'éviter."_s,
        u"%d photos n'ont pas de légende ou de mots-clés dans cette langue : une autre langue sera écrite à la place, ou rien. Traduisez-les d'abord pour l'éviter."_s);
}

QString dossierAffiche(const QString& dossier, const QString& maison)
{
    if (dossier.isEmpty())
        return traduire(u"Aucun dossier choisi"_s);
    // Both paths are normalised before they are compared, so "/home/u/" and "/home/u" match.
    const QString racine = QDir::cleanPath(maison);
    const QString chemin = QDir::cleanPath(dossier);
    // The added slash keeps "/home/ux" from passing as a folder inside "/home/u". An empty home
    // would otherwise match every absolute path, and a home of "/" would turn the root itself into
    // "~". "/home/u/photos" becomes "~" plus "/photos", and the home folder alone becomes "~".
    if (!racine.isEmpty() && racine != u"/"_s && (chemin == racine || chemin.startsWith(racine + u'/')))
        return u"~"_s + chemin.mid(racine.size());
    return dossier;
}

QString titreDesConflits(qint64 conflits)
{
    return formaterSelonLeNombre(conflits, u"%d fichier du même nom existe déjà dans le dossier choisi."_s,
        u"%d fichiers du même nom existent déjà dans le dossier choisi."_s);
}

QString libelleDeReessai(qint64 echecs)
{
    return formaterSelonLeNombre(echecs, u"Réessayer %d photo"_s, u"Réessayer %d photos"_s);
}

} // namespace ReglesDEcriture
