// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/BanniereDImport.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

// Turns the outcome of an import into a title, a message and an error flag. A save problem returns
// early with its own banner and leaves out the lists of files set aside; otherwise sentences are
// collected in a fixed order, those with nothing to tell are skipped, and the rest are joined.
RootView::Banner banniereDImport(qsizetype importees, const QStringList& doublons, const QStringList& illisibles,
    const std::optional<QString>& probleme, const AutresEcartsDImport& autres)
{
    // Chinese sentences follow one another without a space, and names are separated by its own
    // enumeration comma.
    const bool chinois = langueCourante() == LangueInterface::chinois;
    if (probleme) {
        // What the import brought, first: the photos it could not save are taken back.
        const QString bilan = importees > 0
            ? compteFormate(importees,
                u"Import interrompu : seule %d photo a été importée, les autres ne l'ont pas été."_s,
                u"Import interrompu : seules %d photos ont été importées, les autres ne l'ont pas été."_s)
            : traduire(u"Les photos n'ont pas été importées : rien n'a été ajouté à la bibliothèque."_s);
        return RootView::Banner{QUuid::createUuid(), traduire(u"Bibliothèque non enregistrée"_s),
            bilan + (chinois ? QString() : u" "_s) + *probleme, true};
    }
    RootView::Banner banniere;
    banniere.title = compteFormate(importees, u"%d photo importée"_s, u"%d photos importées"_s);
    QStringList phrases;
    if (!doublons.isEmpty()) {
        phrases << compteFormate(doublons.size(), u"%d déjà présente dans la bibliothèque, ignorée."_s,
            u"%d déjà présentes dans la bibliothèque, ignorées."_s);
    }
    // "%d ... (%@).": the count and the first three names.
    const auto ecartes = [&](const QStringList& noms, const QString& singulier, const QString& pluriel) {
        if (noms.isEmpty())
            return;
        // The names are cut to three but the count is not: for a, b, c and d the sentence says 4
        // and lists "a, b, c…".
        QString liste = noms.mid(0, 3).join(chinois ? u"、"_s : u", "_s);
        if (noms.size() > 3)
            liste += u"…"_s;
        phrases << formaterTraduit(selonLeNombre(noms.size(), singulier, pluriel), {nombreFormate(noms.size()), liste});
    };
    ecartes(illisibles, u"%d fichier illisible écarté (%@)."_s, u"%d fichiers illisibles écartés (%@)."_s);
    ecartes(autres.tropGrands, u"%d fichier de plus de 1 Go écarté sans être lu (%@)."_s,
        u"%d fichiers de plus de 1 Go écartés sans être lus (%@)."_s);
    ecartes(autres.sansNom, u"%d photo écartée : son nom n'est pas en UTF-8 et ne peut pas être gardé (%@)."_s,
        u"%d photos écartées : leur nom n'est pas en UTF-8 et ne peut pas être gardé (%@)."_s);
    if (autres.laissesParLArret > 0) {
        phrases << compteFormate(autres.laissesParLArret, u"Import arrêté : %d fichier n'a pas été importé."_s,
            u"Import arrêté : %d fichiers n'ont pas été importés."_s);
    }
    banniere.message = phrases.join(chinois ? QString() : u" "_s);
    // Duplicates and files left by a stop are reported without making the banner an error; one
    // file in any of these three lists is enough to do so.
    banniere.isError = !illisibles.isEmpty() || !autres.tropGrands.isEmpty() || !autres.sansNom.isEmpty();
    return banniere;
}
