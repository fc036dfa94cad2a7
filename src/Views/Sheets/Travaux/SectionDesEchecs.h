// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct EchecAffiche;
class ModeleDesEchecs;
class QLabel;
class QListView;
class QPushButton;

// The photos a run could not handle: "Échecs" and the small button "Tout relancer" (disabled while
// a run goes on), an explanation, then the failures in a list that paints each row (there may be
// thousands), at most `hauteurMaximale` high before it scrolls.
class SectionDesEchecs : public QWidget {
    Q_OBJECT
public:
    static constexpr int hauteurMaximale = 260;

    explicit SectionDesEchecs(QWidget* parent = nullptr);

    void setEchecs(const QList<EchecAffiche>& echecs, const QString& explication, bool enCours);

    [[nodiscard]] QPushButton* toutRelancer() const { return toutRelancer_; }
    [[nodiscard]] QLabel* explication() const { return explication_; }
    [[nodiscard]] QListView* liste() const { return liste_; }
    [[nodiscard]] ModeleDesEchecs* modele() const { return modele_; }

Q_SIGNALS:
    void relancer();

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void ajusterLaHauteur();

    QPushButton* toutRelancer_;
    QLabel* explication_;
    QListView* liste_;
    ModeleDesEchecs* modele_;
};
