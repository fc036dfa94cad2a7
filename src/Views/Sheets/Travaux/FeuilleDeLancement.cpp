// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/FeuilleDeLancement.h"

#include <QScrollArea>
#include <QVBoxLayout>

// Builds the common parts of a launch sheet in two steps: construireLeLancement makes the frame
// and creates `boite`, then construireLesBoutons fills the bar of the Cadre it returned. The
// accessors that go through `boite` need the first step done.
FeuilleDeLancement::FeuilleDeLancement(QWidget* parent) : FeuilleDeTravail(parent) {}

FeuilleDeTravail::Cadre FeuilleDeLancement::construireLeLancement(
    const QString& termine, bool avecRestantes, const QString& libelleDeLangue)
{
    const Cadre cadre = construireCadre();
    titre_ = cadre.titre;
    parties = PartiesDuTravail::construire(cadre.defilement->widget(), cadre.colonne, termine, avecRestantes);
    boite = new BoiteDeCout(libelleDeLangue, parties.reglage);
    parties.colonneDuReglage->addWidget(boite);
    return cadre;
}

void FeuilleDeLancement::construireLesBoutons(const Cadre& cadre, const QString& arret)
{
    boutons = BoutonsDuTravail::construire(cadre.barre, arret);
    setBoutonParDefaut(boutons.lancer);
}
