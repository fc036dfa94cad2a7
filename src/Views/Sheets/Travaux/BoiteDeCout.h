// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QGroupBox>
#include <QList>

class LigneDeCout;
class MenuDeroulant;
class NoteASymbole;
class QHBoxLayout;
class QLabel;
class QToolButton;

// The box of the analysis and translation sheets that sets the cost against the balance, top to
// bottom: the cost line, a row naming the metadata language with its menu, a divider, the
// account's balance with its buy button, and the note of the credits missing.
class BoiteDeCout : public QGroupBox {
    Q_OBJECT
public:
    // `libelleDeLangue` names the language row.
    explicit BoiteDeCout(const QString& libelleDeLangue, QWidget* parent = nullptr);

    // The languages of the menu and the one selected: the menu is made again when the languages
    // change, else only its selection follows.
    void montrerLesLangues(const QList<MetadataLanguage>& langues, MetadataLanguage selection);
    // The balance of `credits` against a cost of `n`: in the accent tint when it covers the cost,
    // else in orange, with the note of the credits missing.
    void montrerLeSolde(qint64 credits, qsizetype n);

    [[nodiscard]] LigneDeCout* cout() const { return cout_; }
    // The menu of languages: none before the first montrerLesLangues, another after each change
    // of the languages.
    [[nodiscard]] MenuDeroulant* menu() const { return menu_; }
    [[nodiscard]] QLabel* solde() const { return solde_; }
    [[nodiscard]] QToolButton* acheter() const { return acheter_; }
    [[nodiscard]] NoteASymbole* manque() const { return manque_; }

Q_SIGNALS:
    // A language picked in the menu.
    void langueChoisie(MetadataLanguage langue);

private:
    LigneDeCout* cout_;
    QHBoxLayout* rangeeDeLangue;
    MenuDeroulant* menu_ = nullptr;
    QList<MetadataLanguage> languesDuMenu;
    QLabel* solde_;
    QToolButton* acheter_;
    NoteASymbole* manque_;
};
