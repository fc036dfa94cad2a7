// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Menus/ChromeDeMenu.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <QMenu>

// One choice of a drop-down: a value and its label, shown as given (already translated).
struct ChoixDeMenu {
    QVariant valeur;
    QString libelle;
};

// The label of a drop-down: the text on one line (cut with an ellipsis when short of room), then
// 6 points further the up-down chevron in the accent colour; spread to both edges when full width.
class EtiquetteDeMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int espacement = 6;
    static constexpr int largeurMinimaleDuChevron = 7;
    static constexpr int hauteurMinimaleDuChevron = 10;

    EtiquetteDeMenu(bool pleineLargeur, QWidget* parent = nullptr);

    void setTexte(const QString& texte);
    [[nodiscard]] const QString& texte() const { return texte_; }
    // The text as it fits the width now (cut with an ellipsis when short of room).
    [[nodiscard]] QString texteMontre() const;
    // The chevron's box: an up and a down chevron, one above the other, at least 7 × 10 points.
    [[nodiscard]] int coteDuChevron() const;
    [[nodiscard]] int hauteurDuChevron() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    bool pleineLargeur;
    QString texte_;
};

// The application's one pop-up chooser: the label of the current value and a chevron in the menu
// chrome; a click (or the keys that open it) opens a menu of every choice, each value equal to the
// selection checked, the keyboard on the checked one.
// Picking an item writes its value (selectionModifiee) unless it equals the selection already:
// picking the checked item writes nothing. Values compare with QVariant's equality; the widget
// keeps the caller's value as given.
class MenuDeroulant : public ChromeDeMenu {
    Q_OBJECT
public:
    MenuDeroulant(
        const QVariant& selection, const QList<ChoixDeMenu>& choix, bool pleineLargeur, QWidget* parent = nullptr);

    // The choices of an enumeration or any type QVariant holds.
    template <class T>
    static QList<ChoixDeMenu> choixDe(const QList<std::pair<T, QString>>& paires)
    {
        QList<ChoixDeMenu> choix;
        for (const auto& [valeur, libelle] : paires)
            choix.append({QVariant::fromValue(valeur), libelle});
        return choix;
    }

    void setSelection(const QVariant& selection);
    [[nodiscard]] const QVariant& selection() const { return selection_; }
    [[nodiscard]] const QList<ChoixDeMenu>& choix() const { return choix_; }
    [[nodiscard]] EtiquetteDeMenu* etiquette() const { return etiquette_; }

    // The menu as it opens now (one item per choice, in order); the widget owns it.
    QMenu* construireMenu();
    // The menu opened by the last click, while it exists.
    [[nodiscard]] QMenu* menuOuvert() const { return menu; }

Q_SIGNALS:
    void selectionModifiee(const QVariant& valeur);

private:
    void ouvrir();
    void choisir(qsizetype index);

    QVariant selection_;
    QList<ChoixDeMenu> choix_;
    EtiquetteDeMenu* etiquette_;
    QPointer<QMenu> menu;
};
