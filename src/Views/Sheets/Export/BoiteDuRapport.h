// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class VueDeSymbole;
struct RapportDEcriture;

// The report of a write run in the export sheet: the orange triangle after errors (else the
// accent's check mark), the report text, then one "• " line per detail, on the symbol's colour at
// 10 % in a rectangle rounded by 9.
class BoiteDuRapport : public QWidget {
    Q_OBJECT
public:
    explicit BoiteDuRapport(QWidget* parent = nullptr);

    void montrer(const RapportDEcriture& rapport);

    [[nodiscard]] bool enErreur() const { return erreur; }
    [[nodiscard]] VueDeSymbole* symbole() const { return symbole_; }
    [[nodiscard]] QLabel* texte() const { return texte_; }
    [[nodiscard]] QList<QLabel*> details() const { return details_; }
    // The colour of the symbol and, at 10 %, of the fill.
    [[nodiscard]] QColor teinte() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    bool erreur = false;
    VueDeSymbole* symbole_;
    QLabel* texte_;
    QVBoxLayout* colonne;
    QList<QLabel*> details_;
};
