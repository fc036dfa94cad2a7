// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Sheets/Travaux/Teintes.h"

#include <QWidget>

class QLabel;
class VueDeSymbole;

// A symbol before a text that wraps onto as many lines as it needs, both in one tint: the notes
// of the job sheets ("Rien à analyser dans cette sélection."...). Texts are shown as given.
class NoteASymbole : public QWidget {
    Q_OBJECT
public:
    NoteASymbole(const QString& symbole, StyleDeTexte style, Teinte teinte, QWidget* parent = nullptr,
        std::optional<QFont::Weight> poids = std::nullopt);

    void setTexte(const QString& texte);
    void setSymbole(const QString& symbole);
    void setTeinte(Teinte teinte);
    [[nodiscard]] QString texte() const;
    [[nodiscard]] QLabel* libelle() const { return libelle_; }
    [[nodiscard]] VueDeSymbole* symbole() const { return symbole_; }

private:
    VueDeSymbole* symbole_;
    QLabel* libelle_;
};
