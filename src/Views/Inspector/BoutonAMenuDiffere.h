// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/ElementsDesCategories.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// A pop-up menu whose full list is built only when it opens. Closed, it holds one item, the
// current choice; a request to open (remplir, also run when the menu is about to show, which
// covers the keyboard) fills it from the builder, with the current choice checked; while it is
// open nothing replaces it. The menu's items carry their code; picking one announces it.
// Main thread only.
class BoutonAMenuDiffere final : public QObject {
    Q_OBJECT
public:
    using Construire = std::function<QList<ElementDeMenuDiffere>()>;
    enum class Etat { ferme, complet, ouvert };

    // The menu is made as a child of `hote`, the widget it opens under.
    explicit BoutonAMenuDiffere(QWidget* hote);
    ~BoutonAMenuDiffere() override;

    // The builder of the full list, replaced at each update of the host.
    void setConstruire(Construire construire);
    // The closed state showing `code` under `titre`; nothing while the menu is open, nothing when
    // it already shows exactly that single item.
    void afficher(const QString& code, const QString& titre);
    // The full list, once per opening.
    void remplir();

    [[nodiscard]] QMenu* menu() const { return menu_; }
    [[nodiscard]] const QString& code() const { return code_; }
    [[nodiscard]] bool complet() const { return complet_; }
    [[nodiscard]] bool ouvert() const { return ouvert_; }
    [[nodiscard]] Etat etat() const;

Q_SIGNALS:
    // An item was picked, with its code.
    void choisi(const QString& code);

private:
    void vider();
    QAction* ajouterChoix(const QString& code, const QString& nom);

    Construire construire_ = [] { return QList<ElementDeMenuDiffere>{}; };
    QString code_;
    bool complet_ = false;
    bool ouvert_ = false;
    QPointer<QMenu> menu_;
};
