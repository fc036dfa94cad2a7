// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/ManualModeBanner.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

struct Textes {
    QString titre;
    QString detail;
    QString bouton;
};

Textes textesPour(ManualModeBanner::Reason reason)
{
    switch (reason) {
    case ManualModeBanner::Reason::noCredits:
        return {traduire(u"Plus de crédits"_s),
            traduire(u"Votre solde est épuisé. L'application reste entièrement utilisable en saisie manuelle."_s),
            traduire(u"Acheter des crédits"_s)};
    case ManualModeBanner::Reason::notSignedIn: break;
    }
    return {traduire(u"Mode saisie manuelle"_s),
        traduire(u"Aucun compte connecté : l'analyse automatique est désactivée. Tous les champs restent "
                 u"modifiables à la main."_s),
        traduire(u"Se connecter"_s)};
}

} // namespace

ManualModeBanner::ManualModeBanner(
    Reason reason, std::function<void()> onConfigure, std::function<void()> onClose, QWidget* parent)
    : ManualModeBanner(
        reason, new QPushButton(textesPour(reason).bouton), std::move(onConfigure), std::move(onClose), parent)
{
}

ManualModeBanner::ManualModeBanner(Reason reason, QPushButton* bouton, std::function<void()> onConfigure,
    std::function<void()> onClose, QWidget* parent)
    : BandeauDeProbleme(textesPour(reason).titre, textesPour(reason).detail, Palette::couleur(CouleurSysteme::orange),
        u"hand.point.up.left.fill"_s, std::move(onClose), {bouton}, parent),
      reason_(reason), bouton_(bouton)
{
    // A small button: the banner gives its actions the callout font.
    connect(bouton_, &QPushButton::clicked, this, [onConfigure = std::move(onConfigure)] {
        if (onConfigure)
            onConfigure();
    });
}
