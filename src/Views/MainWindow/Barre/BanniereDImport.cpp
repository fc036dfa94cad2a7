// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/BanniereDImport.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::Literals::StringLiterals;

RootView::Banner banniereDImport(qsizetype importees, const QStringList& doublons, const QStringList& illisibles,
    const std::optional<QString>& probleme)
{
    if (probleme)
        return RootView::Banner{QUuid::createUuid(), traduire(u"Bibliothèque non enregistrée"_s), *probleme, true};
    const bool chinois = langueCourante() == LangueInterface::chinois;
    RootView::Banner banniere;
    banniere.title = formaterSelonLeNombre(importees, u"%d photo importée"_s, u"%d photos importées"_s);
    QStringList phrases;
    if (!doublons.isEmpty()) {
        phrases << formaterSelonLeNombre(doublons.size(), u"%d déjà présente dans la bibliothèque, ignorée."_s,
            u"%d déjà présentes dans la bibliothèque, ignorées."_s);
    }
    if (!illisibles.isEmpty()) {
        QString liste = illisibles.mid(0, 3).join(chinois ? u"、"_s : u", "_s);
        if (illisibles.size() > 3)
            liste += u"…"_s;
        const qsizetype u = illisibles.size();
        phrases << formaterTraduit(
            selonLeNombre(u, u"%d fichier illisible écarté (%@)."_s, u"%d fichiers illisibles écartés (%@)."_s),
            {u, liste});
    }
    banniere.message = phrases.join(chinois ? QString() : u" "_s);
    banniere.isError = !illisibles.isEmpty();
    return banniere;
}
