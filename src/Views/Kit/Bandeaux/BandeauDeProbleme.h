// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class CroixDeFermeture;
class QLabel;
class VueDeSymbole;

// A full-width banner that reports a problem: the symbol in `couleur`, the title and a detail
// line that wraps, the caller's actions, and a close button when `onClose` is given. The whole
// area is tinted with `couleur` at 12 % and ends with a divider line at the bottom. Title and
// detail are shown as given (already translated).
class BandeauDeProbleme : public QWidget {
    Q_OBJECT
public:
    BandeauDeProbleme(const QString& titre, const QString& detail, const QColor& couleur, const QString& symbole,
        std::function<void()> onClose, const QList<QWidget*>& actions, QWidget* parent = nullptr);

    static constexpr int espacement = 10;
    static constexpr int margeHorizontale = 14;
    static constexpr int margeVerticale = 9;
    // The least room on each side of an action button's title.
    static constexpr int margeDesBoutons = 12;

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* detail() const { return detail_; }
    [[nodiscard]] VueDeSymbole* symbole() const { return symbole_; }
    // None without `onClose`.
    [[nodiscard]] CroixDeFermeture* boutonDeFermeture() const { return fermeture; }
    [[nodiscard]] QColor couleur() const { return couleur_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QColor couleur_;
    VueDeSymbole* symbole_;
    QLabel* titre_;
    QLabel* detail_;
    CroixDeFermeture* fermeture = nullptr;
};
