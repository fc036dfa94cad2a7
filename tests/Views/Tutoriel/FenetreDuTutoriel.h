// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Tutoriel/AncresDuContenu.h"
#include "Views/Tutoriel/TutorielOverlay.h"
#include "support/BibliothequeTemporaire.h"
#include "support/HorlogeFactice.h"

#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>

// The main window over an empty temporary library, as the tutorial sees it: a QMainWindow whose
// bar stands in for the real one (the six work buttons, a spring, the search field, a sort control
// and "Réglages", each a kit widget), the window's content as central widget with the tutorial's
// overlay over it. The anchors hold the content's parts, "Analyser", the sort control and
// "Réglages"; the other buttons are found by their labels and the search field by the scan.
struct FenetreDuTutoriel : ::testing::Test, BibliothequeTemporaire, EntourageDeFenetre {
    std::unique_ptr<Bibliotheque> bibliotheque;
    HorlogeFactice horloge;
    AncresDuTutoriel ancres;
    std::unique_ptr<QMainWindow> principale;
    FenetrePrincipale* fenetre = nullptr;
    TutorielOverlay* overlay = nullptr;
    QToolBar* barre = nullptr;
    QHash<QString, BoutonDeBarre*> boutons;
    ChampDeRecherche* recherche = nullptr;
    QComboBox* tri = nullptr;
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        preparerLEntourage();
        definirLangueCourante(LangueInterface::francais);
    }

    BoutonDeBarre* nouveauBouton(const QString& francais, const QString& symbole)
    {
        auto* icone = new VueDeSymbole(symbole, police(StyleDeTexte::body),
            [](const QWidget* w) { return Palette::textePrincipal(w->palette()); });
        auto* bouton = new BoutonDeBarre(traduire(francais), std::nullopt, true, false, {}, icone);
        boutons.insert(francais, bouton);
        barre->addWidget(bouton);
        return bouton;
    }

    // Builds the window in the current interface language.
    void ouvrir(QSize taille = {1300, 800})
    {
        principale = std::make_unique<QMainWindow>();
        barre = new QToolBar;
        barre->setMovable(false);
        principale->addToolBar(barre);
        nouveauBouton(QStringLiteral("Importer"), QStringLiteral("square.and.arrow.down"));
        nouveauBouton(QStringLiteral("Analyser"), QStringLiteral("sparkles"));
        nouveauBouton(QStringLiteral("Traduire"), QStringLiteral("arrow.left.arrow.right"));
        nouveauBouton(QStringLiteral("Exporter"), QStringLiteral("square.and.arrow.up"));
        nouveauBouton(QStringLiteral("Retirer"), QStringLiteral("minus.circle"));
        nouveauBouton(QStringLiteral("Supprimer"), QStringLiteral("xmark"));
        auto* ressort = new QWidget;
        ressort->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        barre->addWidget(ressort);
        recherche = new ChampDeRecherche(traduire(QStringLiteral("Rechercher une photo")), TailleDeControle::normale);
        recherche->setFixedWidth(200);
        barre->addWidget(recherche);
        tri = new QComboBox;
        tri->addItem(QStringLiteral("Date d'import"));
        barre->addWidget(tri);
        nouveauBouton(QStringLiteral("Réglages"), QStringLiteral("paintbrush"));

        fenetre = new FenetrePrincipale(environnementDeLaFenetre(*bibliotheque, contexte(), horloge));
        principale->setCentralWidget(fenetre);
        inscrireLesAncresDuContenu(*fenetre, ancres);
        ancres.inscrire(EtapeTutoriel::analyser, boutons.value(QStringLiteral("Analyser")));
        ancres.inscrire(EtapeTutoriel::tri, tri);
        ancres.inscrire(EtapeTutoriel::reglages, boutons.value(QStringLiteral("Réglages")));
        // Over the content, in the host the window keeps for it above its other children.
        overlay = new TutorielOverlay(
            fenetre->etat(), &fenetre->travaux().hoteDuTutoriel(), principale.get(), &ancres, horloge);
        principale->resize(taille);
        principale->show();
        principale->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principale.get()));
        tourner();
    }

    void TearDown() override
    {
        principale.reset();
        bibliotheque.reset();
        definirLangueCourante(langueAvant);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RootView& etat() const { return fenetre->etat(); }

    void aller(std::optional<EtapeTutoriel> etape)
    {
        etat().setEtapeTutoriel(etape);
        tourner();
    }

    // Lets the card's fade end, so that a snapshot shows it whole.
    void attendreLeFondu()
    {
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return overlay->fondu()->state() == QAbstractAnimation::Stopped; }, 60000));
        tourner();
    }

    // The rectangle of a widget in the main window's coordinates.
    QRect dansLaFenetre(const QWidget* widget) const
    {
        return {widget->mapTo(principale.get(), QPoint(0, 0)), widget->size()};
    }

    // The same in the overlay's coordinates.
    QRect dansLOverlay(const QWidget* widget) const
    {
        return dansLaFenetre(widget).translated(-overlay->mapTo(principale.get(), QPoint(0, 0)));
    }

    // A click at a point of the overlay as the window delivers it: to the widget found there.
    void cliquer(QPoint dansLOverlay)
    {
        QTest::mouseClick(
            principale->windowHandle(), Qt::LeftButton, {}, overlay->mapTo(principale.get(), dansLOverlay));
    }

    static void tourner(int fois = 3)
    {
        for (int i = 0; i < fois; ++i)
            QCoreApplication::processEvents();
    }
};
