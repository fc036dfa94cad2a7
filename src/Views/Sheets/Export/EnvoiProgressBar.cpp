// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/EnvoiProgressBar.h"

#include "Sending/EnvoiCoordinator.h"
#include "Views/Sheets/Export/TextesDEnvoi.h"

// Turns the send queue's counters into the generic state of a batch bar, and hands that bar three
// callbacks on the coordinator: read the state, stop the batch, dismiss the failures. A separate
// test on the same coordinator tells whether there is anything to show.
EtatDUnLot etatDeLEnvoi(const EnvoiCoordinator& c)
{
    ChiffresDEnvoi chiffres;
    chiffres.enCours = c.isRunning();
    chiffres.elements = c.elements().size();
    chiffres.termines = c.termines();
    chiffres.echecs = c.echecs();
    chiffres.annules = c.annules();

    EtatDUnLot etat;
    etat.enCours = chiffres.enCours;
    etat.progression = c.avancement();
    etat.titre = TextesDEnvoi::ligneDeLaCapsule(chiffres);
    const QString nom = c.serveur() ? c.serveur()->nomAffiche() : QString();
    etat.secondeLigne
        = TextesDEnvoi::secondeLigneDeLaCapsule(chiffres.enCours, c.fatalMessage(), nom, c.tempsRestant());
    return etat;
}

// Each lambda holds its own shared pointer, so the coordinator lives as long as the callbacks do.
EnvoiProgressBar::EnvoiProgressBar(
    std::shared_ptr<EnvoiCoordinator> coordinator, std::function<void()> onOpen, Horloge& horloge, QWidget* parent)
    : BarreDeProgressionDuLot(
        AccesAuLot{[coordinator] { return etatDeLEnvoi(*coordinator); }, [coordinator] { coordinator->arreter(); },
            [coordinator] { coordinator->setBarreDesEchecsMasquee(true); }},
        std::move(onOpen), horloge, parent)
{
}

bool EnvoiProgressBar::aMontrer(const EnvoiCoordinator& c)
{
    // A running batch shows even if earlier failures were dismissed.
    return c.isRunning() || (c.nonEnvoyes() > 0 && !c.barreDesEchecsMasquee());
}
