// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/BannieresDuSuivi.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/NomDeFichierAffiche.h"

using namespace Qt::Literals::StringLiterals;

namespace BannieresDuSuivi {

namespace {

// Turns the outcome of a relinking or a rename into a finished banner: a title, a message and an
// error flag. The public functions choose the wording from the counts they are given, pass file
// names through `nomDeFichierAffiche`, and end in this helper. They keep no state and show nothing
// themselves; the caller sets the returned banner on the window.
RootView::Banner banniere(QString titre, QString message, bool erreur)
{
    RootView::Banner b;
    b.title = std::move(titre);
    b.message = std::move(message);
    b.isError = erreur;
    return b;
}

} // namespace

RootView::Banner reliaison(int trouvees, int total, const QString& nom)
{
    // A single photo is named in the message; from two on, only counts are given and `nom` is not
    // used.
    if (total == 1) {
        if (trouvees == 1)
            return banniere(traduire(u"Fichier retrouvé"_s), nomDeFichierAffiche(nom), false);
        return banniere(traduire(u"Fichier introuvable"_s),
            formaterTraduit(u"Réimportez %@ depuis son nouvel emplacement."_s, {nomDeFichierAffiche(nom)}), true);
    }
    // Equal counts mean complete success, with no message under the title. A total of 0 also ends
    // here, as 0 files found.
    if (trouvees == total)
        return banniere(formaterTraduit(u"%d fichiers retrouvés"_s, {nombreFormate(trouvees)}), {}, false);
    // A partial result counts as an error: 3 found of 5 gives both numbers and the advice to
    // import the others again. So does 0 of 5.
    return banniere(formaterTraduit(u"%d fichiers retrouvés sur %d"_s, {nombreFormate(trouvees), nombreFormate(total)}),
        traduire(u"Les autres sont à réimporter depuis leur nouvel emplacement."_s), true);
}

RootView::Banner renommage(const RenameService::Bilan& bilan)
{
    QStringList lignes;
    if (bilan.renommees > 0) {
        lignes.push_back(
            formaterTraduit(bilan.renommees == 1 ? u"%d photo"_s : u"%d photos"_s, {nombreFormate(bilan.renommees)}));
        // One photo can bring several files. With 2 photos and 5 files the second line appears;
        // with 2 and 2 it would only repeat the first.
        if (bilan.fichiers > bilan.renommees)
            lignes.push_back(
                formaterTraduit(u"%d fichiers au total, jumeaux et .xmp compris"_s, {nombreFormate(bilan.fichiers)}));
    }
    const auto echecs = int(bilan.echecs.size());
    if (echecs > 0) {
        QStringList noms;
        // The count stays complete while the names stop at three: 5 failures read as 5, followed
        // by the first three names.
        for (int i = 0; i < std::min(echecs, 3); ++i)
            noms.push_back(nomDeFichierAffiche(bilan.echecs.at(i).first));
        // Chinese separates the items of a list with its own enumeration comma, without a space.
        const QString separateur = langueCourante() == LangueInterface::chinois ? u"、"_s : u", "_s;
        lignes.push_back(formaterTraduit(
            echecs == 1 ? u"%d échec (%@)"_s : u"%d échecs (%@)"_s, {nombreFormate(echecs), noms.join(separateur)}));
    }
    // One failure is enough for the title with errors, even when other photos were renamed; the
    // error flag below follows the same test.
    const QString titre
        = echecs == 0 ? traduire(u"Renommage terminé"_s) : traduire(u"Renommage terminé avec des erreurs"_s);
    return banniere(titre, joindreParTirets(lignes), echecs > 0);
}

RootView::Banner renommageImpossible(const QString& fichier, const QString& raison)
{
    return banniere(
        traduire(u"Renommage impossible"_s), joindreParTirets({nomDeFichierAffiche(fichier), raison}), true);
}

RootView::Banner lotRenomme(int nombre, const QString& nom)
{
    // The batch name is shown as received, since it is not a file name; the caller passes it
    // already trimmed.
    return banniere(traduire(u"Lot renommé"_s),
        formaterTraduit(
            nombre == 1 ? u"%d photo dans « %@ »."_s : u"%d photos dans « %@ »."_s, {nombreFormate(nombre), nom}),
        false);
}

} // namespace BannieresDuSuivi
