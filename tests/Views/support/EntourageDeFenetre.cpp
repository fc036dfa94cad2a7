// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/support/EntourageDeFenetre.h"

// Builds the objects a test window depends on, then hands them over as one environment. The
// defaults come first because the settings, the account and the tag list are all made over them.
// environnementDeLaFenetre dereferences these pointers, so preparerLEntourage must have run before
// it.
void EntourageDeFenetre::preparerLEntourage(std::function<QUrl()> adresseDuService)
{
    // Catches an empty function passed by the caller as well as the default argument.
    if (!adresseDuService)
        adresseDuService = [] { return QUrl(QStringLiteral("https://127.0.0.1:9/")); };
    defauts = std::make_unique<UserDefaults>(dossierDeLEntourage.filePath(QStringLiteral("defaults.json")));
    reglages = std::make_unique<AppSettings>(*defauts, QStringList{QStringLiteral("fr-FR")});
    (void)AppSettings::shared();
    compte = std::make_unique<PVAccount>(*defauts, trousseau, std::move(adresseDuService));
    etiquettes = std::make_unique<ListeDesEtiquettes>(defauts.get());
}

EnvironnementDeLaFenetre EntourageDeFenetre::environnementDeLaFenetre(Bibliotheque& bibliotheque,
    ModelContext& contexte, Horloge& horloge, std::optional<EchecDOuverture> erreurDOuverture, OuvrirUneFenetre ouvrir)
{
    if (!ouvrir)
        ouvrir = [](const QString&) {};
    return EnvironnementDeLaFenetre{bibliotheque, contexte, *reglages, *compte, *defauts, *etiquettes, horloge,
        std::move(ouvrir), std::move(erreurDOuverture)};
}
