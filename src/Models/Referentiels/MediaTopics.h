// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <utility>

// The IPTC media topics the application knows: a fixed table of 17 first-level topics and their
// 120 second-level topics, with labels and definitions in English, French, German, Spanish and
// Chinese. The table is compiled into the program and never changes; every function here may be
// called from any thread.
namespace MediaTopics {

// One topic. The texts point into the program's constant data, so a record is cheap to copy and
// never dangles.
struct Sujet {
    QStringView code;   // "medtop:" followed by eight digits
    QStringView parent; // code of the first-level topic; empty for a first-level topic
    QStringView en;
    QStringView fr;
    QStringView de;
    QStringView es;
    QStringView zh;
    QStringView definitionEn;
    QStringView definitionFr;
    QStringView definitionDe;
    QStringView definitionEs;
    QStringView definitionZh;

    [[nodiscard]] QString id() const { return code.toString(); }

    // The search filter of the topic browser: true when the query, trimmed of spaces and tabs,
    // is empty or occurs in one of the five labels or in the code, ignoring case and diacritics.
    [[nodiscard]] bool correspond(const QString& requete) const;

    // Field by field, texts compared up to canonical equivalence.
    friend bool operator==(const Sujet& a, const Sujet& b);
};

[[nodiscard]] size_t qHash(const Sujet& sujet, size_t seed = 0);

inline constexpr int nombreDeSujets = 137;

// The 137 topics in table order: each first-level topic followed by its second-level topics.
[[nodiscard]] std::span<const Sujet> sujets();

// Every topic by its code.
[[nodiscard]] const QHash<QString, Sujet>& parCode();

// The 17 first-level topics, sorted by code.
[[nodiscard]] const QList<Sujet>& racines();

// The topics whose parent is `code`, sorted by code (the first-level topics for the empty text).
[[nodiscard]] QList<Sujet> enfants(const QString& code);

// True when `code` is exactly the code of a topic (no trimming, case-sensitive).
[[nodiscard]] bool existe(const QString& code);

// The topic's label in the current interface language, first letter capitalised; a text that is
// not a topic code comes back unchanged.
[[nodiscard]] QString libelle(const QString& code);

// The topic's English label, first letter capitalised, whatever the interface language; a text
// that is not a topic code comes back unchanged.
[[nodiscard]] QString libelleAnglais(const QString& code);

// The topic code a free text names: the first "medtop:" code inside it, eight bare digits, or a
// label in any of the five languages compared ignoring case and diacritics. None otherwise.
[[nodiscard]] std::optional<QString> resoudre(const QString& texte);

// The primary category to go with `code`: the parent of a second-level topic, otherwise
// `principale` unchanged. The code comes back unchanged.
[[nodiscard]] std::pair<QString, QString> avecParent(const QString& principale, const QString& code);

} // namespace MediaTopics

// The text with its first user-perceived character in upper case (full case mapping, no locale:
// "ß" becomes "SS"); the empty text stays empty.
[[nodiscard]] QString premiereLettreEnMajuscule(const QString& texte);
