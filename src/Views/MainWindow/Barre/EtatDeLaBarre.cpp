// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/EtatDeLaBarre.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a snapshot of the window, the account and the jobs into the bar's button states and help
// texts, and picks the settings tab to ask for. Both functions work from their arguments and store
// nothing, so they can be called again at each change. Each tests for an available version before
// the sign-in, which keeps the dot and the tab in agreement.
constexpr qint64 ongletCompte = 0;
constexpr qint64 ongletInterface = 5;

} // namespace

EtatDeLaBarre EtatDeLaBarre::calculer(const EntreesDeLaBarre& e)
{
    EtatDeLaBarre etat;
    const QString sansCompte = traduire(u"Aucun compte connecté"_s);
    auto& b = etat.boutons;
    b[std::size_t(BoutonDeTravail::importer)] = {true, traduire(u"Importer des photos ou un dossier"_s)};
    // Enabling follows its own flag and the help follows the sign-in, independently. With 3
    // targets the plural form receives 3 twice, as photos and as credits.
    b[std::size_t(BoutonDeTravail::analyser)] = {!e.analyseDesactivee,
        e.connecte ? formaterTraduit(
            selonLeNombre(e.cibles, u"Analyser %d photo — %d crédit"_s, u"Analyser %d photos — %d crédits"_s),
            {e.cibles, e.cibles})
                   : sansCompte};
    b[std::size_t(BoutonDeTravail::traduire)] = {!e.traductionDesactivee,
        e.connecte ? traduire(u"Traduire titres, légendes et mots-clés dans une autre langue — 1 crédit par photo"_s)
                   : sansCompte};
    b[std::size_t(BoutonDeTravail::exporter)] = {!e.listeVide, traduire(u"Écrire les métadonnées dans les fichiers"_s)};
    b[std::size_t(BoutonDeTravail::retirer)] = {!e.selectionVide,
        traduire(u"Retirer de la bibliothèque les photos sélectionnées. Les fichiers restent sur le disque."_s)};
    b[std::size_t(BoutonDeTravail::supprimer)] = {!e.selectionVide, traduire(u"Supprimer"_s)};
    etat.opaciteDAnalyser = e.analyseDesactivee ? 0.4 : 1.0;

    // A version outranks a missing account: signed out with one available gives the accent dot,
    // not the orange one. Signed in without one keeps the default, no dot.
    if (e.versionDisponible) {
        etat.point = PointDesReglages::accent;
        etat.aideDesReglages = formaterTraduit(u"Réglages — la version %@ est disponible"_s, {*e.versionDisponible});
    } else if (!e.connecte) {
        etat.point = PointDesReglages::orange;
        etat.aideDesReglages = traduire(u"Réglages — connectez-vous pour activer l'analyse automatique"_s);
    } else {
        etat.aideDesReglages = traduire(u"Réglages"_s);
    }
    return etat;
}

std::optional<qint64> ongletDesReglagesDemande(
    const std::optional<QString>& versionDisponible, bool connecte, std::optional<qint64> demandeActuelle)
{
    if (versionDisponible)
        return ongletInterface;
    if (!connecte)
        return ongletCompte;
    // Neither case applies, so a request already made passes through, empty or not.
    return demandeActuelle;
}
