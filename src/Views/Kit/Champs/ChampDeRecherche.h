// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PorteeDeRecherche.h"

#include <QLineEdit>
#include <QPointer>

#include <cstdint>
#include <optional>

class QMenu;

// The sizes a control comes in.
enum class TailleDeControle : std::uint8_t { mini, petite, normale, grande };

// The search box of the main window's bar and of the settings window. Every change the user
// types is written at once (texteModifie); an outside change reaches the field through setTexte,
// which touches it only when the text differs. Made with a scope, the magnifier opens the menu of
// the five search scopes: the bound scope is checked, titles are those of the current interface
// language, and choosing one writes it (porteeModifiee). A field made without a scope never gets
// the menu. The placeholder is also the accessible name; both are shown as given. The field
// draws no focus ring and posts nothing else.
class ChampDeRecherche : public QLineEdit {
    Q_OBJECT
public:
    ChampDeRecherche(const QString& invite, TailleDeControle taille,
        std::optional<PorteeDeRecherche> portee = std::nullopt, QWidget* parent = nullptr);

    void setTexte(const QString& texte);
    void setInvite(const QString& invite);
    // Replaces the scope binding; the menu is made only at creation.
    void setPortee(std::optional<PorteeDeRecherche> portee);
    [[nodiscard]] std::optional<PorteeDeRecherche> portee() const { return portee_; }

    // The scope menu; none for a field made without a scope.
    [[nodiscard]] QMenu* menuDesPortees() const { return menu; }
    // The magnifier at the leading edge.
    [[nodiscard]] QAction* loupe() const { return loupe_; }

    // The search field made last, while it exists (the search command puts the focus there).
    [[nodiscard]] static ChampDeRecherche* dernierChampDeRecherche();

Q_SIGNALS:
    void texteModifie(const QString& texte);
    void porteeModifiee(PorteeDeRecherche portee);

protected:
    // Drawn as without the focus: the field shows no focus ring.
    void initStyleOption(QStyleOptionFrame* option) const override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void choisirPortee(int index);
    void validerLeMenu();

    std::optional<PorteeDeRecherche> portee_;
    QAction* loupe_;
    QMenu* menu = nullptr;
};
