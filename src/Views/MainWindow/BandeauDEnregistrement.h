// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>

class BandeauDeProbleme;
class ModelContext;
class QVBoxLayout;

// The failed save across the top of the library's side of the main window, over the photos as
// over the empty library's invitation: Enregistrement's text with "Réessayer", which saves the
// context again. It stays until a save succeeds; it follows Enregistrement's change feed. Main
// thread only.
class BandeauDEnregistrement : public QWidget {
    Q_OBJECT
public:
    explicit BandeauDEnregistrement(ModelContext& contexte, QWidget* parent = nullptr);

    // The banner while saving fails; none otherwise.
    [[nodiscard]] BandeauDeProbleme* bandeau() const { return bandeau_; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    // Shows Enregistrement's problem; `refaire` builds the banner again even for the same text
    // (a change of interface language).
    void suivre(bool refaire);

    ModelContext& contexte;
    QVBoxLayout* pile;
    BandeauDeProbleme* bandeau_ = nullptr;
    std::optional<QString> montre;
};
