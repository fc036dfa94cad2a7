// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"
#include "platform/Observation/ObservationRegistrar.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class Photo;
class UserDefaults;

// The colours a tag can be marked with, in the order the colour pickers offer them. The raw
// values are stored in user defaults.
enum class CouleurDeTag : std::uint8_t { rouge, orange, jaune, vert, bleu, violet, gris };

template <>
struct Vocabulaire<CouleurDeTag> {
    static constexpr std::array cas{CouleurDeTag::rouge, CouleurDeTag::orange, CouleurDeTag::jaune, CouleurDeTag::vert,
        CouleurDeTag::bleu, CouleurDeTag::violet, CouleurDeTag::gris};
};

// "rouge", "orange", "jaune", "vert", "bleu", "violet", "gris".
[[nodiscard]] QString rawValue(CouleurDeTag couleur);
// "Rouge", "Orange"... translated at each call.
[[nodiscard]] QString libelle(CouleurDeTag couleur);

// The text trimmed of white space and line ends at both ends; none when nothing is left.
[[nodiscard]] std::optional<QString> nettoyerNomDEtiquette(const QString& texte);

// The text by which photos dragged inside the application name themselves: "pictavo-photos:"
// followed by the identifiers in drag order, upper case, separated by "," (the prefix alone for
// no photo).
[[nodiscard]] QString encoderPhotosGlissees(const QList<QUuid>& identifiants);
// The identifiers of a drag text, in order, duplicates kept; parts that are not an identifier in
// its 36-character form are skipped. None for a text without the prefix at its very start, or
// without any identifier.
[[nodiscard]] std::optional<QList<QUuid>> decoderPhotosGlissees(const QString& texte);

// The user's tags: the known names in the order of their creation and the colours of those that
// have one, kept in user defaults ("etiquettesPerso", "couleursEtiquettes"). Observable: every
// change of `noms` or `couleurs` is announced, an equal value announces nothing. Names and colour
// keys compare up to canonical equivalence. Main thread only.
//
// The operations that take photos change their `etiquettes` but neither save the store nor
// register undo: the caller does both.
class ListeDesEtiquettes {
public:
    enum Propriete : int { proprieteNoms, proprieteCouleurs };

    // The process-wide list, read from the standard user defaults on first use.
    static ListeDesEtiquettes& shared();

    // Reads both keys of `defauts` (the standard user defaults when none is given). A stored value
    // of the wrong type among the names or the colours is skipped alone; the others are kept.
    explicit ListeDesEtiquettes(UserDefaults* defauts = nullptr);
    ListeDesEtiquettes(const ListeDesEtiquettes&) = delete;
    ListeDesEtiquettes& operator=(const ListeDesEtiquettes&) = delete;

    [[nodiscard]] QStringList noms() const;
    [[nodiscard]] QHash<QString, CouleurDeTag> couleurs() const;

    // Writes the names, then the colours, to user defaults. Every change below calls it.
    void enregistrer();

    // The colour of exactly that name.
    [[nodiscard]] std::optional<CouleurDeTag> couleur(const QString& nom) const;
    // Sets the colour of a name (which need not be a known tag), or removes it for none; saves.
    void definirCouleur(std::optional<CouleurDeTag> couleur, const QString& nom);

    // Creates a tag from the cleaned name and gives it the colour. A name already known, ignoring
    // case, is returned as the list holds it and nothing changes (the colour is not applied).
    // None when the name is blank.
    std::optional<QString> ajouter(const QString& nom, std::optional<CouleurDeTag> couleur = std::nullopt);
    // The same, the new tag placed at `position` in the list (clamped to its bounds) rather than at
    // its end: how an undone deletion puts a tag back where it was.
    std::optional<QString> inserer(
        const QString& nom, qsizetype position, std::optional<CouleurDeTag> couleur = std::nullopt);

    // Renames a tag in the list, in the colours and in the given photos. False, changing nothing,
    // when the new name is blank, the old one is unknown, or another tag already has the new name
    // ignoring case (a change of case alone is allowed).
    bool renommer(const QString& ancien, const QString& nouveau, const QList<std::shared_ptr<Photo>>& photos);

    // Removes the tag from the list, its colour, and its occurrences in the given photos, even
    // when the list does not hold it.
    void supprimer(const QString& nom, const QList<std::shared_ptr<Photo>>& photos);

    // Appends the tag names the photos carry and the list lacks (compared exactly, so "paris" is
    // added beside "Paris"), in the order they are first met; saves only when one was added.
    void ajouterManquantes(const QList<std::shared_ptr<Photo>>& photos);
    // The same for tag names as the photos give them, in that order.
    void ajouterManquantes(const QStringList& etiquettes);

private:
    void setNoms(const QStringList& noms);
    void setCouleurs(const QHash<QString, CouleurDeTag>& couleurs);

    UserDefaults* defauts;
    QStringList noms_;
    QHash<QString, CouleurDeTag> couleurs_;
    mutable ObservationRegistrar registrar;
};
