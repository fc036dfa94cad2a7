// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Ouverture/EchecDOuverture.h"

#include <QWidget>

class QLabel;

// The red strip across the top of the main window while the library could not be opened: the
// library is kept in memory only, so the user is told that nothing will be kept, with the
// failure's text. Its headline says the cause: a library on a read-only disk, a library file that
// is a link to nothing, a full disk, each with what to do; any other failure (a damaged library)
// tells the user to stop and contact the support. It cannot be closed and blocks nothing.
class PanneauDErreurDOuverture : public QWidget {
    Q_OBJECT
public:
    explicit PanneauDErreurDOuverture(EchecDOuverture erreur, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* detail() const { return detail_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void traduireLesTextes();

    EchecDOuverture erreur;
    QLabel* titre_;
    QLabel* detail_;
};
