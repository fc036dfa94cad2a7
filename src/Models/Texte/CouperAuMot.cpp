// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/CouperAuMot.h"

#include "Models/Langues/LangueDuTexte.h"
#include "Models/Texte/Caracteres.h"

using namespace Qt::StringLiterals;

QString couperAuMot(const QString& texte, qsizetype limite)
{
    const QString prefixe = premiersCaracteres(texte, limite);
    if (prefixe.size() == texte.size())
        return texte;
    const QString coupures = LangueDuTexte::contientDesIdeogrammes(prefixe) ? u"，。、；："_s : u" "_s;
    qsizetype coupure = -1;
    for (qsizetype i = prefixe.size() - 1; i >= 0; --i) {
        if (coupures.contains(prefixe.at(i))) {
            coupure = i;
            break;
        }
    }
    if (coupure < 0)
        return prefixe;
    // A break at the very start (a text opening with a space) would leave nothing of the text.
    QString coupe = sansLesBouts(prefixe.left(coupure), u" ,;:-，。、；：");
    return coupe.isEmpty() ? prefixe : coupe;
}
