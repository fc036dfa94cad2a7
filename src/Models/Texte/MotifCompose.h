// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringMatcher>

// A motif in composed form (enFormeComposee) made ready once to be searched for in many texts
// (contientTexteCompose): its matcher skips along each text rather than hashing every character.
class MotifCompose {
public:
    explicit MotifCompose(const QString& motif) : texte_(motif), chercheur(texte_) {}

    [[nodiscard]] const QString& texte() const { return texte_; }
    // The first place of the motif in `texte` from `depuis`; -1 when none.
    [[nodiscard]] qsizetype dans(const QString& texte, qsizetype depuis) const
    {
        // One character: the plain search of a character is the faster.
        return texte_.size() == 1 ? texte.indexOf(texte_.front(), depuis) : chercheur.indexIn(texte, depuis);
    }

private:
    QString texte_;
    QStringMatcher chercheur;
};
