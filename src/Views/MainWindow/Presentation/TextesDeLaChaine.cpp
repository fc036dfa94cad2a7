// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/TextesDeLaChaine.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

// Chooses the wording of two alerts from a number of photos, and leaves the translation and the
// insertion of the number to the language helpers.
QString TextesDeLaChaine::messageRienACompleter(qsizetype nombre)
{
    return formaterSelonLeNombre(nombre,
        u"Cette photo a déjà son titre, sa légende, ses mots-clés et ses catégories. L'analyse coûterait un crédit sans rien y ajouter. Voulez-vous remplacer ces champs ?"_s,
        u"Ces %d photos ont déjà leur titre, leur légende, leurs mots-clés et leurs catégories. L'analyse coûterait des crédits sans rien y ajouter. Voulez-vous remplacer ces champs ?"_s);
}

// The whole-library case is tested first: 3 photos of 3 ask to empty it, 3 of 10 give the plural
// title with 3, and 1 of 1 gets the one-photo title.
QString TextesDeLaChaine::titreDuRetrait(qsizetype nombre, qsizetype dansLaBibliotheque)
{
    if (nombre >= 2 && nombre == dansLaBibliotheque)
        return traduire(u"Vider la bibliothèque ?"_s);
    if (nombre < 2)
        return traduire(u"Retirer la photo de la bibliothèque"_s);
    return formaterTraduit(u"Retirer ces %d photos de la bibliothèque"_s, {nombre});
}
