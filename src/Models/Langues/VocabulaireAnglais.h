// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// The English vocabulary that tells English words in a text: the lower-case entries of word lists
// (one word per line), read once, at the first question. Entries with a capital (names) or with
// anything but letters (possessives) are left out. Safe from any thread: questions are answered
// one at a time under the lock, which is also held while the lists are read.
class VocabulaireAnglais {
public:
    // The process's vocabulary: the American and British English word lists of the system.
    static VocabulaireAnglais& partage();

    explicit VocabulaireAnglais(QStringList fichiers);
    VocabulaireAnglais(const VocabulaireAnglais&) = delete;
    VocabulaireAnglais& operator=(const VocabulaireAnglais&) = delete;

    // The word, or one of its American spellings (LangueDuTexte::variantesOrthographiques), is in
    // the vocabulary; words are compared up to canonical equivalence. False for everything when
    // no list could be read.
    [[nodiscard]] bool contient(const QString& mot);

private:
    void charger();

    const QStringList fichiers;
    std::mutex verrou;
    bool charge = false;
    // Absent when no list could be read.
    std::optional<QSet<QString>> vocabulaire;
};
