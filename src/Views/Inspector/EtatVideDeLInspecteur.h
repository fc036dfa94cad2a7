// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class AppSettings;
class QLabel;

// What the inspector column shows while no photo is selected: the sidebar symbol, "Sélectionnez
// une photo", how to select several, and three tips, centred in a margin of 28 points. Texts
// follow the interface language.
class EtatVideDeLInspecteur final : public QWidget {
    Q_OBJECT
public:
    static constexpr int marge = 28;
    static constexpr int espacement = 10;

    explicit EtatVideDeLInspecteur(AppSettings& settings, QWidget* parent = nullptr);
    ~EtatVideDeLInspecteur() override;

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* explication() const { return explication_; }
    [[nodiscard]] const QList<QLabel*>& astuces() const { return astuces_; }

private:
    void ecrire();

    AppSettings& settings;
    QLabel* titre_;
    QLabel* explication_;
    QList<QLabel*> astuces_;
};
