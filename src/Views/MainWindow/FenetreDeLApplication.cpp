// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FenetreDeLApplication.h"

#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Kit/OuvertureDesReglages.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/Settings/MisesAJour.h"
#include "Views/Settings/SettingsView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Threads/Horloge.h"

#include <QMainWindow>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

QWidget* nouvelleFenetrePrincipale(Bibliotheque& bibliotheque, ModelContext& contexte, AppSettings& settings,
    PVAccount& compte, const std::optional<QString>& erreurDOuverture)
{
    auto principale = std::make_shared<QPointer<QWidget>>();
    OuvrirUneFenetre ouvrir;
    ouvrir = [principale, &settings, &compte](const QString& identifiant) {
        QWidget* fenetre = nullptr;
        if (identifiant == identifiantDeLaFenetrePrincipale) {
            fenetre = *principale;
        } else if (identifiant == identifiantDesReglages) {
            fenetre = fenetreDesReglages();
            if (!fenetre) {
                auto* reglages = new SettingsView(settings, compte, [principale](const QString&) {
                    if (QWidget* p = *principale) {
                        p->show();
                        p->raise();
                    }
                });
                reglages->setAttribute(Qt::WA_DeleteOnClose);
                reglages->resize(tailleDesReglages);
                fenetre = reglages;
            }
        }
        if (!fenetre)
            return;
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
    };
    auto* contenu = new FenetrePrincipale(EnvironnementDeLaFenetre{bibliotheque, contexte, settings, compte,
        UserDefaults::standard(), ListeDesEtiquettes::shared(), Horloge::systeme(), ouvrir, erreurDOuverture});
    auto* fenetre = new QMainWindow;
    fenetre->setCentralWidget(contenu);
    fenetre->addToolBar(&contenu->travaux().barre());
    contenu->travaux().setVersionDisponible([] { return MisesAJour::shared().versionDisponible(); });
    fenetre->setObjectName(identifiantDeLaFenetrePrincipale);
    fenetre->setWindowTitle(u"Pictavo"_s);
    fenetre->setMinimumSize(1100, 700);
    fenetre->resize(1400, 860);
    *principale = fenetre;
    return fenetre;
}
