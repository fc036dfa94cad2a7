// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Annulations {

// The name of an undo step, kept untranslated: its French key, the French labels that fill its
// %@ placeholders, or the two keys of a counted name and its count. The Undo and Redo items show
// it in the interface language of the moment, whatever language the step was made in.
class NomDEtape {
public:
    // A French interface text as the translation tables key it ("Application au lot").
    NomDEtape(QString francais); // NOLINT(google-explicit-constructor): a literal key reads as a name
    // A French format ("Modification de « %@ »") filled with French labels, each translated.
    NomDEtape(QString format, QStringList libelles);
    // The singular or the plural key by the count, filled with the count ("Retrait de %d photos").
    [[nodiscard]] static NomDEtape selonLeNombre(qint64 nombre, QString singulier, QString pluriel);

    // The name in the current interface language.
    [[nodiscard]] QString texte() const;

    bool operator==(const NomDEtape&) const = default;

private:
    QString cle;
    QString pluriel;
    QStringList libelles;
    std::optional<qint64> nombre;
};

} // namespace Annulations
