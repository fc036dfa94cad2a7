// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ValeursInhabituelles.h"

#include "platform/Store/Schema.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QUuid>

// Picks, by the property's kind, a value that shows losses in storage, with `rang` worked into the
// text, number, date, byte and list values; a boolean is the opposite of its default. A kind
// outside the list gives an invalid QVariant.
QVariant valeurInhabituelle(const DescriptionDePropriete& propriete, int rang)
{
    switch (propriete.genre) {
    case GenreDePropriete::uuid: return QUuid::createUuid();
    case GenreDePropriete::texte: return QStringLiteral("« valeur %1 » — ü 漢 ✓").arg(rang);
    case GenreDePropriete::booleen: return !propriete.valeurParDefaut().toBool();
    // `rang` 3 gives 2^40 + 3, that is 1099511627779.
    case GenreDePropriete::entier: return qint64(1) << 40 | rang;
    case GenreDePropriete::reel: return -12.5 - rang;
    case GenreDePropriete::date: return QDateTime::fromMSecsSinceEpoch(1'700'000'000'123LL + rang, Qt::UTC);
    case GenreDePropriete::donnees:
        return QByteArray(QByteArray("\x00\x01\xff octets ", 12) + QByteArray::number(rang));
    case GenreDePropriete::listeDeTextes:
        return QStringList{QStringLiteral("un"), QString(), QStringLiteral("\"trois\", %1").arg(rang)};
    }
    return {};
}
