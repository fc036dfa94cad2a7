// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Scenes/CommandesDeLaSelection.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The title of an item with a count: the plural format when more than one photo is selected.
QString avecLeNombre(qsizetype nombre, const QString& seul, const QString& plusieurs)
{
    // With a count of 3 the plural format receives 3; counts of 0 and 1 both take the singular.
    return nombre > 1 ? formaterTraduit(plusieurs, {qint64(nombre)}) : traduire(seul);
}

} // namespace

ElementDeCommande CommandesDeLaSelection::element(Commande commande) const
{
    // Without a record the count is 0 and both flags are false, which gives singular titles and
    // disabled items.
    const qsizetype nombre = actions ? actions->nombre : 0;
    // Files and count are tested apart: a record with a count of 2 but no files enables the
    // erasing and the removal, yet leaves renaming, opening and showing disabled.
    const bool avecFichiers = actions && !actions->fichiers.isEmpty();
    const bool avecPhotos = actions && nombre >= 1;
    ElementDeCommande e;
    // The same integer conversion that BarreDesMenus::action uses for its lookup.
    e.commande = int(commande);
    switch (commande) {
    case Commande::toutDeselectionner:
        e.titre = traduire(u"Tout désélectionner"_s);
        e.raccourci = u"Ctrl+Alt+A"_s;
        e.actif = avecPhotos;
        break;
    case Commande::afficherDansLeGestionnaire:
        e.titre = traduire(u"Afficher dans le gestionnaire de fichiers"_s);
        e.raccourci = u"Ctrl+R"_s;
        e.actif = avecFichiers;
        break;
    case Commande::ouvrirAvec:
        e.sorte = ElementDeCommande::Sorte::sousMenu;
        e.titre = traduire(u"Ouvrir avec"_s);
        e.actif = avecFichiers;
        break;
    case Commande::renommer:
        e.titre = avecLeNombre(nombre, u"Renommer…"_s, u"Renommer ces %d photos…"_s);
        e.actif = avecFichiers;
        break;
    case Commande::effacer:
        e.titre = avecLeNombre(nombre, u"Effacer les métadonnées…"_s, u"Effacer les métadonnées de ces %d photos…"_s);
        e.actif = avecPhotos;
        break;
    case Commande::retirer:
        e.titre = avecLeNombre(nombre, u"Retirer de la bibliothèque"_s, u"Retirer ces %d photos de la bibliothèque"_s);
        e.actif = avecPhotos;
        break;
    }
    return e;
}

QList<ElementDeCommande> CommandesDeLaSelection::elements() const
{
    return {element(Commande::toutDeselectionner), ElementDeCommande::separateur(),
        element(Commande::afficherDansLeGestionnaire), element(Commande::ouvrirAvec), element(Commande::renommer),
        ElementDeCommande::separateur(), element(Commande::effacer), element(Commande::retirer)};
}

QStringList CommandesDeLaSelection::chemins() const
{
    QStringList resultat;
    if (!actions)
        return resultat;
    resultat.reserve(actions->fichiers.size());
    // A URL that is not a local file gives an empty string and still takes its place, so the
    // result matches the record's files in length and order.
    for (const QUrl& url : actions->fichiers)
        resultat << url.toLocalFile();
    return resultat;
}

void CommandesDeLaSelection::choisir(Commande commande) const
{
    // The enabled state is worked out again by the rule that built the item, so a command whose
    // item was enabled earlier does nothing if the record no longer allows it.
    if (!actions || !element(commande).actif)
        return;
    // A copy: the operation may publish a new record, which frees the one read here.
    const auto lancer = [](std::function<void()> operation) {
        // Calling an empty std::function would throw std::bad_function_call; an operation left
        // unset does nothing instead.
        if (operation)
            operation();
    };
    // Each case leaves the switch right after its call: the record must not be read once the
    // operation has run.
    switch (commande) {
    case Commande::toutDeselectionner: lancer(actions->toutDeselectionner); break;
    case Commande::afficherDansLeGestionnaire: lancer(actions->afficherDansLeFinder); break;
    case Commande::ouvrirAvec: break;
    case Commande::renommer: lancer(actions->renommer); break;
    case Commande::effacer: lancer(actions->effacer); break;
    case Commande::retirer: lancer(actions->retirer); break;
    }
}
