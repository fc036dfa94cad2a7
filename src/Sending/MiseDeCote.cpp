// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/MiseDeCote.h"

#include "Sending/CheminsDistants.h"

QString cheminMisACote(const QString& chemin)
{
    const qsizetype debutDuNom = chemin.lastIndexOf(u'/') + 1;
    return chemin.left(debutDuNom) + nomProvisoire(u'/' + chemin.mid(debutDuNom));
}

RepriseDeLaMiseDeCote repriseDeLaMiseDeCote(bool misDeCotePresent, bool nomPris)
{
    if (!misDeCotePresent)
        return RepriseDeLaMiseDeCote::rien;
    return nomPris ? RepriseDeLaMiseDeCote::retirer : RepriseDeLaMiseDeCote::remettre;
}
