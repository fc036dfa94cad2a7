// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;
class UserDefaults;

// A collapsible group of fields whose open state is a flag of the user defaults under `cle`
// (`parDefaut` while nothing is stored), written at each toggle and shared by every group of the
// same key. The label (the title as given, callout semibold, across the whole width) and its
// disclosure triangle toggle it, as Space and Return do once Tab has come to the label (the
// group's place for the keyboard, with the kit's ring; Left folds it, Right unfolds it); the
// content opens and closes in 0.15 s, eased in and out. The content is a column on its leading
// edge, 10 points between items, 8 above and 4 below.
class GroupeInspecteur final : public QWidget {
    Q_OBJECT
public:
    static constexpr int espacement = 10;
    static constexpr int margeDuHaut = 8;
    static constexpr int margeDuBas = 4;
    static constexpr int dureeMs = 150;

    GroupeInspecteur(
        const QString& titre, const QString& cle, bool parDefaut, UserDefaults& defaults, QWidget* parent = nullptr);
    ~GroupeInspecteur() override;

    // Adds an item at the end of the content.
    void ajouter(QWidget* element);
    void ajouter(QLayout* elements);
    void setTitre(const QString& titre);

    [[nodiscard]] bool ouvert() const { return ouvert_; }
    void setOuvert(bool ouvert);
    void basculer() { setOuvert(!ouvert_); }

    [[nodiscard]] QWidget* libelle() const { return libelle_; }
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QToolButton* triangle() const { return triangle_; }
    [[nodiscard]] QWidget* contenu() const { return contenu_; }
    // True while the content opens or closes.
    [[nodiscard]] bool enMouvement() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void animer();

    QString cle;
    UserDefaults& defaults;
    bool ouvert_;
    QWidget* libelle_;
    QToolButton* triangle_;
    QLabel* titre_;
    QWidget* contenu_;
    QVBoxLayout* colonne;
    QVariantAnimation* animation;
};
