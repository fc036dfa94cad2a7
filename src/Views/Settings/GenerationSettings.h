// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Settings/FormulaireDesReglages.h"
#include "platform/Threads/TachePrincipale.h"

#include <QList>

#include <optional>

class AppSettings;
class MenuDeroulant;
class NombreBorne;
class PVAccount;
class QCheckBox;
class QHBoxLayout;
class QPlainTextEdit;

// The languages the default-language menu offers: English and French, then the others the
// account's last offer announced, in declaration order; English and French alone before any offer.
[[nodiscard]] QList<MetadataLanguage> languesOffertes(const std::optional<QList<MetadataLanguage>>& annoncees);

// The longest text of the extra instructions, in user-perceived characters.
inline constexpr qsizetype longueurDesConsignes = 2000;

// The "Analyse" tab: the default metadata language, the keyword and caption caps, the extra
// instructions of every analysis and the reverse geocoding switch. Every control writes straight
// into the settings. Each time the page comes on screen it reloads the service's offer (the
// languages it writes), in a main-thread task dropped, and so cancelled, when the page is hidden.
class GenerationSettings : public PageDeReglages {
    Q_OBJECT
public:
    GenerationSettings(AppSettings& settings, PVAccount& compte, QWidget* parent = nullptr);
    ~GenerationSettings() override;

    [[nodiscard]] MenuDeroulant* menuDesLangues() const { return menu; }
    [[nodiscard]] NombreBorne* motsCles() const { return motsCles_; }
    [[nodiscard]] NombreBorne* longueurDeLegende() const { return longueur_; }
    [[nodiscard]] QPlainTextEdit* consignes() const { return consignes_; }
    [[nodiscard]] QCheckBox* geocodage() const { return geocodage_; }
    // The offer reload of the last appearance; none while the page is hidden.
    [[nodiscard]] const std::optional<TachePrincipale<void>>& rechargementDeLOffre() const { return rechargement; }

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void relireLesLangues();
    void surConsignes();
    void ajusterLaHauteurDesConsignes();

    AppSettings& settings;
    PVAccount& compte;
    QHBoxLayout* placeDuMenu;
    MenuDeroulant* menu = nullptr;
    QList<MetadataLanguage> offertes;
    NombreBorne* motsCles_;
    NombreBorne* longueur_;
    QPlainTextEdit* consignes_;
    QCheckBox* geocodage_;
    std::optional<TachePrincipale<void>> rechargement;
};
