// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

// The red strip across the top of the main window while the library could not be opened: the
// library is kept in memory only, so the user is told to stop and contact the support, with the
// system's description of the failure. It cannot be closed and blocks nothing.
class PanneauDErreurDOuverture : public QWidget {
    Q_OBJECT
public:
    explicit PanneauDErreurDOuverture(const QString& erreur, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* detail() const { return detail_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void traduireLesTextes();

    QString erreur;
    QLabel* titre_;
    QLabel* detail_;
};
