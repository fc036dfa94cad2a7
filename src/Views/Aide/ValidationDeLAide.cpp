// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/ValidationDeLAide.h"

#include <QTextBoundaryFinder>

// Checks the support form's address and message as plain text, with the message's length counted
// in grapheme clusters rather than UTF-16 units.
bool ValidationDeLAide::emailValide(bool connecte, const QString& email)
{
    if (connecte)
        return true;
    return email.contains(u'@') && email.contains(u'.') && !email.startsWith(u'@');
}

qsizetype ValidationDeLAide::caracteres(const QString& texte)
{
    if (texte.isEmpty())
        return 0;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
    qsizetype nombre = 0;
    // The finder starts at position 0 and each step closes one cluster, so "e" with a combining
    // accent counts 1.
    while (limites.toNextBoundary() != -1)
        ++nombre;
    return nombre;
}

bool ValidationDeLAide::peutEnvoyer(bool envoi, bool emailValide, const QString& message)
{
    if (envoi || !emailValide)
        return false;
    return caracteres(message.trimmed()) >= caracteresMinimaux;
}
