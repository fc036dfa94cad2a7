// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/PieceJointe.h"

#include "Models/Langues/LangueInterface.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

// Reads a chosen file into memory as an attachment, or says why it was refused. lire() tests the
// type and size first, then reads in pieces and tests the size again; message() turns a refusal
// into the user's warning.
QString RefusDePiece::message() const
{
    if (cas == Cas::tropLourde)
        return traduire(u"Ce fichier dépasse 4 Mo. Une capture d'écran suffit presque toujours."_s);
    return {};
}

Resultat<PieceJointe, RefusDePiece> PiecesJointes::lire(const QString& chemin)
{
    const QFileInfo fiche(chemin);
    if (!fiche.isFile())
        return RefusDePiece{RefusDePiece::Cas::illisible};
    if (fiche.size() > tailleMaximale)
        return RefusDePiece{RefusDePiece::Cas::tropLourde};
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return RefusDePiece{RefusDePiece::Cas::illisible};
    // In pieces of at most 1 MB, up to one byte past the limit.
    constexpr qint64 plafond = tailleMaximale + 1;
    constexpr qint64 morceau = 1 << 20;
    QByteArray donnees;
    while (donnees.size() < plafond) {
        // At the limit, four pieces of 1,048,576 bytes give 4,194,304; a fifth read asks for the
        // one byte that proves the file too large.
        const QByteArray lus = fichier.read(std::min(plafond - donnees.size(), morceau));
        if (lus.isEmpty())
            break;
        donnees += lus;
    }
    // An empty read means either the end or a failure; only the error state tells them apart.
    if (fichier.error() != QFileDevice::NoError)
        return RefusDePiece{RefusDePiece::Cas::illisible};
    if (donnees.size() > tailleMaximale)
        return RefusDePiece{RefusDePiece::Cas::tropLourde};
    return PieceJointe{fiche.fileName(), std::move(donnees)};
}
