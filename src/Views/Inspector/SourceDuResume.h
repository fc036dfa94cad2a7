// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class Photo;

// What the summary of a batch reads of one photo: a photo object through its getters, on the
// main thread, or its stored row, read by a context of another thread. The text and flag fields go
// by their position in ResumeDuLot::champsTexte() and champsBooleens().
class SourceDuResume {
public:
    virtual ~SourceDuResume() = default;
    [[nodiscard]] virtual QString texte(qsizetype champ) const = 0;
    // Whether the text field holds `valeur` (memeTexte(valeur, texte(champ))).
    [[nodiscard]] virtual bool texteEgal(qsizetype champ, const QString& valeur) const = 0;
    [[nodiscard]] virtual bool drapeau(qsizetype champ) const = 0;
    [[nodiscard]] virtual bool dateIncertaine() const = 0;
    [[nodiscard]] virtual std::optional<QDateTime> date() const = 0;
    [[nodiscard]] virtual QStringList motsClesEN() const = 0;
    [[nodiscard]] virtual QStringList motsClesFR() const = 0;
    // Keeps in `communs` the keywords of the language (English, else French) that the photo also
    // carries, as ResumeDuLot::garderCommuns does with the photo's list.
    virtual void garderLesMotsCommuns(QStringList& communs, bool francais) const = 0;
    [[nodiscard]] virtual QByteArray autresLangues() const = 0;
    [[nodiscard]] virtual QUuid identifiant() const = 0;
    [[nodiscard]] virtual bool introuvable() const = 0;
    // The photo object read, if the source is one: the summary notes missing photos by object.
    [[nodiscard]] virtual const Photo* photo() const { return nullptr; }
};
