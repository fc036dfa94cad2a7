// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/VocabulaireAnglais.h"

#include "Models/Langues/LangueDuTexte.h"

#include <QFile>

namespace {
// A line of a word list that is a plain English word: letters and marks only, nothing that
// lower-casing changes.
bool estUnMotCommun(const QString& ligne)
{
    // An empty line would otherwise pass, since the loop would have nothing to reject and the
    // final comparison would hold.
    if (ligne.isEmpty())
        return false;
    // Whole code points are tested, not surrogate halves. The apostrophe is neither letter nor
    // mark, so "it's" is refused.
    for (const char32_t point : ligne.toUcs4()) {
        if (!QChar::isLetter(point) && !QChar::isMark(point))
            return false;
    }
    return ligne.toLower() == ligne;
}
} // namespace

VocabulaireAnglais& VocabulaireAnglais::partage()
{
    static VocabulaireAnglais vocabulaire(
        {QStringLiteral("/usr/share/dict/american-english"), QStringLiteral("/usr/share/dict/british-english")});
    return vocabulaire;
}

VocabulaireAnglais::VocabulaireAnglais(QStringList fichiers) : fichiers(std::move(fichiers)) {}

void VocabulaireAnglais::charger()
{
    QSet<QString> mots;
    bool unFichierLu = false;
    for (const QString& chemin : fichiers) {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly))
            continue;
        unFichierLu = true;
        const QByteArray contenu = fichier.readAll();
        for (const QByteArray& octets : contenu.split('\n')) {
            const QString ligne = QString::fromUtf8(octets).trimmed();
            if (estUnMotCommun(ligne))
                mots.insert(ligne.normalized(QString::NormalizationForm_C));
        }
    }
    // The vocabulary stays unset only when no file could be opened; a file that opens but holds no
    // plain word still gives an empty set.
    if (unFichierLu)
        vocabulaire = std::move(mots);
}

bool VocabulaireAnglais::contient(const QString& mot)
{
    // Held for the whole lookup, because the first call also fills the vocabulary that other
    // threads would be reading.
    const std::lock_guard garde(verrou);
    if (!charge) {
        charger();
        // Set even when no file opened, so a failed load is not tried again at each word.
        charge = true;
    }
    if (!vocabulaire)
        return false;
    for (const QString& forme : LangueDuTexte::variantesOrthographiques(mot.normalized(QString::NormalizationForm_C))) {
        if (vocabulaire->contains(forme))
            return true;
    }
    return false;
}
